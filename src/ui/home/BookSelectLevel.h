#pragma once
// Shells of earlier level-selection screens that carry no behaviour: the
// book selection (its book and an empty list of page models), a book page,
// and two empty components.
#include <memory>
#include <vector>

#include "engine/core/Script.h"
#include "ui/home/HomePageLevelItemModel.h"
#include "ui/home/MyBookPro.h"

namespace game {

class BookSelectLevel : public engine::Script {
  ENGINE_OBJECT(BookSelectLevel, engine::Script)
 public:
  engine::Ref<MyBookPro> m_Book;
  std::vector<std::shared_ptr<HomePageLevelItemModel>> m_ListPageLevel;
  static void Reflect(engine::TypeBuilder<BookSelectLevel>& t);
};

class BookSelectLevelPage : public engine::Script {
  ENGINE_OBJECT(BookSelectLevelPage, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<BookSelectLevelPage>&) {}
};

class NewBehaviourScript : public engine::Script {
  ENGINE_OBJECT(NewBehaviourScript, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<NewBehaviourScript>&) {}
};

class UISelectLevel : public engine::Script {
  ENGINE_OBJECT(UISelectLevel, engine::Script)
 public:
  static void Reflect(engine::TypeBuilder<UISelectLevel>&) {}
};

}  // namespace game
