// The game knows every type its shipped scenes and templates name: each
// component type, each referenced type and each event-list target type of
// every JSON file under assets/ is registered by the game's own registration
// (not by whatever a test happens to link).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace {

void CollectTypes(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.contains("components") && j["components"].is_array())
      for (auto& c : j["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
    // Overrides name components by type as map keys.
    if (j.contains("overrides") && j["overrides"].is_object() && j["overrides"].contains("components") &&
        j["overrides"]["components"].is_object())
      for (auto& [name, v] : j["overrides"]["components"].items()) out.insert(name);
    // References and event-list entries: {"ref"|"target": ..., "type": T}.
    if ((j.contains("ref") || j.contains("target")) && j.contains("type") && j["type"].is_string())
      out.insert(j["type"].get<std::string>());
    for (auto& [k, v] : j.items()) CollectTypes(v, out);
  } else if (j.is_array()) {
    for (auto& v : j) CollectTypes(v, out);
  }
}

TEST(ShippedTemplatesTest, TheGameRegistersEveryTypeItsTemplatesName) {
  namespace fs = std::filesystem;
  int templates = 0;
  for (auto& e : fs::recursive_directory_iterator(GAME_ASSETS_DIR)) {
    auto name = e.path().filename().string();
    if (!e.is_regular_file() || e.path().extension() != ".json" || name.find(".sprite.") != std::string::npos)
      continue;
    std::ifstream in(e.path());
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(in)) << e.path();
    std::set<std::string> types;
    CollectTypes(j, types);
    if (!types.empty()) ++templates;
    for (auto& t : types)
      EXPECT_NE(engine::TypeRegistry::Find(t), nullptr)
          << fs::relative(e.path(), GAME_ASSETS_DIR).string() << " names the type '" << t
          << "', which the game does not register";
  }
  EXPECT_GT(templates, 3) << "the scan found the shipped templates";
}

TEST(ShippedTemplatesTest, RegisteringTwiceChangesNothing) {
  auto* before = engine::TypeRegistry::Find("Button");
  ASSERT_NE(before, nullptr);
  RegisterGameTypes();
  EXPECT_EQ(engine::TypeRegistry::Find("Button"), before);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Debug::SetEchoToStderr(false);
  RegisterGameTypes();
  return RUN_ALL_TESTS();
}
