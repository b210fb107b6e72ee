#pragma once
// Registers every type a scene or a template of the game may name, from every
// layer the game links.
void RegisterGameTypes();
