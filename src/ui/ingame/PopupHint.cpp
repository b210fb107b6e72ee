/*
 * Pauses the game and shows a level's hint images as a book, one page for each (stage, step) key
 * read from the image names. Show has the sprites loaded and grouped, GenHintItem turns the groups
 * into pages in key order, and JumpToPage opens the one that fits the requested step. Arrow clicks
 * go to the current page, which calls back to change the image or the page; m_CurrentHintPage is
 * the state they share. Hide must follow Show, as it undoes the pause.
 */
#include "ui/ingame/PopupHint.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "foundation/application/GameDataManager.h"
#include "ui/common/PopupMessage.h"
#include "ui/common/UiLinks.h"

namespace game {

using namespace engine::tween;

namespace {
// Takes the part after the last slash, so "a/b_1_2" gives "b_1_2"; a sprite without a path is
// known by its name.
std::string BaseName(const engine::Sprite& s) {
  const std::string& p = s.path.empty() ? s.name : s.path;
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}
// The whole text has to be a number: "12" gives 12, while an empty text, "2b" or a value too large
// for int gives 0.
int ParseInt(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return (ec == std::errc() && end == text.data() + text.size()) ? v : 0;
}
}  // namespace

// With the name forgotten, the next Show loads and groups the images again, even for the same
// level.
void PopupHint::ResetHint() {
  if (instance) instance->m_LevelNamcode.clear();
}

// For the name code "lv_a", "lv_a_2_1" gives (2, 1). A name without that prefix loses everything
// up to its first "_", so "x_3_1_b" gives (3, 1), and one with no "_" at all gives (0, 0).
PopupHint::Key PopupHint::ParseKey(const std::string& imageName, const std::string& namecode) {
  // The stage and step follow the name code (which may itself hold "_").
  std::string rest = imageName;
  const std::string prefix = namecode + "_";
  if (!namecode.empty() && rest.compare(0, prefix.size(), prefix) == 0) {
    rest = rest.substr(prefix.size());
  } else {
    size_t first = rest.find('_');
    rest = first == std::string::npos ? std::string() : rest.substr(first + 1);
  }
  size_t cut = rest.find('_');
  // With no further "_", cut is npos and the whole rest is the stage: "5" gives stage 5, step 0.
  std::string stage = rest.substr(0, cut);
  std::string step;
  if (cut != std::string::npos) {
    size_t next = rest.find('_', cut + 1);
    step = rest.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
  }
  return {ParseInt(stage), ParseInt(step)};
}

// The map's order becomes the page order: by stage, then by step, so (1, 2) comes before (2, 1).
// Images sharing a key keep the order they were loaded in, and null ones are dropped.
std::map<PopupHint::Key, std::vector<std::shared_ptr<engine::Sprite>>> PopupHint::GroupByKey(
    const std::vector<std::shared_ptr<engine::Sprite>>& images, const std::string& namecode) {
  std::map<Key, std::vector<std::shared_ptr<engine::Sprite>>> groups;
  for (auto& img : images)
    if (img) groups[ParseKey(BaseName(*img), namecode)].push_back(img);
  return groups;
}

void PopupHint::Show(const std::string& levelNamecode, int sequence, int step) {
  SingletonPopup::Show();
  if (auto* scene = GameSceneLink::Current()) scene->SetCurrentTimeScale(0);
  engine::Time::timeScale = 0;
  if (auto* scene = GameSceneLink::Current()) scene->ShowBlockInteractor(true);
  if (!m_IsInit && levelNamecode.empty()) {
    // A plain return would leave the popup open and the time stopped, as both were done above.
    Hide();
    return;
  }
  if (m_IsInit) {
    UpdatePopup(levelNamecode, sequence, step);  // jumps to the page (once, so one display counts once)
  } else {
    m_LevelNamcode = levelNamecode;
    InitPopup(sequence, step);
    // Set even if no images were found. The level name is empty then, so the next Show loads again
    // through UpdatePopup.
    m_IsInit = true;
  }
}

void PopupHint::UpdatePopup(const std::string& levelNamecode, int sequence, int step) {
  // The second test matters when both names are empty: they compare equal, yet there are no pages
  // to jump to. For an unchanged level the pages are kept, together with their unlocks.
  if (levelNamecode != m_LevelNamcode || m_LevelNamcode.empty()) {
    m_LevelNamcode = levelNamecode;
    if (!LoadHintByLevel()) return;
    GenHintItem();
  }
  JumpToPage(sequence, step);
}

void PopupHint::InitPopup(int sequence, int step) {
  if (!LoadHintByLevel()) return;
  GenHintItem();
  JumpToPage(sequence, step);
}

// Pages are locked and hidden but stay in the list for GenHintItem to reuse. The lock has to be
// reset here because LoadHint leaves it alone: otherwise page 2 unlocked in one level would be
// open in the next.
void PopupHint::ClearPages() {
  m_DicHintSprite.clear();
  m_CurrentHintPage = 0;
  for (auto& page : m_ListHintItem)
    if (page) {
      page->m_IsShowHint = false;
      page->gameObject()->SetActive(false);
    }
}

// On failure this tells the player and closes the popup itself, so its callers only need to
// return.
bool PopupHint::LoadHintByLevel() {
  m_ListHintSprite = engine::Resources::LoadAll<engine::Sprite>(HINT_FOLDER + m_LevelNamcode);
  ClearPages();
  if (m_ListHintSprite.empty()) {
    // Nothing of another level stays, and the next show tries again.
    m_LevelNamcode.clear();
    PopupMessage::Show("Hint is not available", "Notice", "OK", nullptr, false);
    Hide();
    return false;
  }
  m_DicHintSprite = GroupByKey(m_ListHintSprite, m_LevelNamcode);
  return true;
}

void PopupHint::GenHintItem() {
  engine::Ref<PopupHint> self = this;
  auto wire = [self](HintItemModel* page) {
    page->goToNextHintPage = [self](int index, HintItemModel::Done done) {
      if (self) self->GoToNextPage(index, done);
    };
    page->goToPrevHintPage = [self](int index, HintItemModel::Done done) {
      if (self) self->GoToPrevPage(index, done);
    };
    page->showHintSprite = [self](const std::shared_ptr<engine::Sprite>& s, bool unlocked) {
      if (self) self->ShowHint(s, unlocked);
    };
  };
  size_t index = 0;
  for (auto& [key, sprites] : m_DicHintSprite) {
    HintItemModel* page = index < m_ListHintItem.size() ? m_ListHintItem[index].get() : nullptr;
    if (page) {
      // The result can be ignored: GroupByKey makes a key only when it adds a sprite, so no group
      // is empty.
      page->LoadHint(static_cast<int>(index), key, sprites);
      wire(page);
      page->gameObject()->SetActive(true);
    } else {
      engine::GameObject* go = m_HintItemModel_Pref && m_HintIitemModelContain
                                   ? engine::Instantiate(m_HintItemModel_Pref, m_HintIitemModelContain->transform())
                                   : nullptr;
      page = go ? go->GetComponent<HintItemModel>() : nullptr;
      if (!page || !page->LoadHint(static_cast<int>(index), key, sprites)) {
        engine::Debug::LogError("PopupHint: the page template could not be instantiated with a HintItemModel");
        if (go) engine::Object::Destroy(go);
        // Later groups are left without a page object, a case CurrentPage answers with null.
        break;
      }
      m_ListHintItem.push_back(page);
      wire(page);
    }
    page->SetSelect(false);
    ++index;
  }
  for (size_t i = m_DicHintSprite.size(); i < m_ListHintItem.size(); ++i)
    if (m_ListHintItem[i]) m_ListHintItem[i]->gameObject()->SetActive(false);
}

// Both limits are needed: the list can be longer than the level's pages, with spares from an
// earlier level, or shorter when a page could not be made. Callers have to test for null.
HintItemModel* PopupHint::CurrentPage() const {
  if (m_CurrentHintPage < 0 || m_CurrentHintPage >= PageCount() ||
      m_CurrentHintPage >= static_cast<int>(m_ListHintItem.size()))
    return nullptr;
  return m_ListHintItem[static_cast<size_t>(m_CurrentHintPage)].get();
}

// Opens the last page whose key does not lie beyond the requested one. With keys (1, 1), (1, 3)
// and (2, 1), asking for (1, 2) opens page 0 and (2, 5) opens page 2. A negative sequence, or a
// step before the first key, opens page 0.
void PopupHint::JumpToPage(int sequence, int step) {
  if (auto* current = CurrentPage()) current->SetSelect(false);
  int target = 0;
  if (sequence >= 0) {
    int i = 0;
    for (auto& [key, sprites] : m_DicHintSprite) {
      if (key <= Key{sequence, step}) target = i;
      ++i;
    }
  }
  m_CurrentHintPage = target;
  if (auto* page = CurrentPage()) {
    page->ShowHint(0);
    page->SetSelect(true);
  }
}

void PopupHint::ShowHint(const std::shared_ptr<engine::Sprite>& sprite, bool unlocked) {
  if (unlocked) {
    if (m_LbHint) m_LbHint->SetActive(true);
    if (m_LbNoti) m_LbNoti->SetActive(false);
    if (m_ImgHint) m_ImgHint->sprite = sprite;
    // Counts displays, not different images: stepping back to an unlocked image adds one again,
    // while a locked page's notice adds nothing.
    ++GameDataManager::HINT_WATCHED;
  } else {
    if (m_LbNoti) m_LbNoti->SetActive(true);
    if (m_LbHint) m_LbHint->SetActive(false);
  }
  if (m_LbShow) {
    engine::Transform* t = m_LbShow->transform();
    Tweens::Kill(t);
    t->SetLocalScale({0, 0, 0});
    // Runs on unscaled time because Show set timeScale to 0; on scaled time the label would stay
    // at the size 0 given above.
    DOScale(t, 1.f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  }
}

void PopupHint::OnClickRight() {
  if (auto* page = CurrentPage()) page->ShowNextHint();
}

void PopupHint::OnClickLeft() {
  if (auto* page = CurrentPage()) page->ShowPrevHint();
}

void PopupHint::GoToNextPage(int currentPageIndex, const HintItemModel::Done& success) {
  if (currentPageIndex + 1 >= PageCount()) return;
  if (auto* current = CurrentPage()) current->SetSelect(false);
  // Changed between the two CurrentPage calls, so the first one deselects the old page and the
  // second one opens the new.
  m_CurrentHintPage = currentPageIndex + 1;
  if (auto* page = CurrentPage()) {
    page->ShowHint(0);
    page->SetSelect(true);
  }
  if (success) success(true);
}

void PopupHint::GoToPrevPage(int currentPageIndex, const HintItemModel::Done& success) {
  if (currentPageIndex - 1 < 0) return;
  if (auto* current = CurrentPage()) current->SetSelect(false);
  m_CurrentHintPage = currentPageIndex - 1;
  // Paging back enters at the end of the earlier page, so the left arrow retraces the right one.
  // ShowLastHint also selects the page, so no SetSelect is needed here.
  if (auto* page = CurrentPage()) page->ShowLastHint();
  if (success) success(true);
}

void PopupHint::OnClickAd() {
  // Further clicks are ignored until the ad's callback clears the flag, which it does with or
  // without a reward.
  if (m_IsWatchingAd) return;
  m_IsWatchingAd = true;
  engine::Ref<PopupHint> self = this;
  // Fixed at the click, so the reward goes to the page it was requested for even if another page
  // is current when the callback comes.
  const int page = m_CurrentHintPage;
  UiLinks::ShowAd_RewardedVideo("show_hint", "hint", "hint_" + m_LevelNamcode + "_" + std::to_string(page),
                                [self, page](bool rewarded) {
                                  if (!self) return;
                                  if (rewarded && page < static_cast<int>(self->m_ListHintItem.size()))
                                    if (auto* p = self->m_ListHintItem[static_cast<size_t>(page)].get())
                                      p->DoUnlockHint();
                                  self->m_IsWatchingAd = false;
                                });
}

// Also called when Show gets no level name or no images are found, so it must not rely on any page
// being there.
void PopupHint::Hide() {
  if (auto* scene = GameSceneLink::Current()) {
    scene->DoResumeGame();
  } else {
    // No game scene to resume through: undo the pause itself.
    engine::Time::timeScale = 1;
    UiLinks::HideAd_MRECBanner();
  }
  SingletonPopup::Hide();
}

void PopupHint::Reflect(engine::TypeBuilder<PopupHint>& t) {
  t.Field("m_LbNoti", &PopupHint::m_LbNoti)
      .Field("m_LbHint", &PopupHint::m_LbHint)
      .Field("m_LbShow", &PopupHint::m_LbShow)
      .Field("m_ImgHint", &PopupHint::m_ImgHint)
      .Field("m_HintItemModel_Pref", &PopupHint::m_HintItemModel_Pref)
      .Field("m_HintIitemModelContain", &PopupHint::m_HintIitemModelContain)
      .Method("OnClickRight", &PopupHint::OnClickRight)
      .Method("OnClickLeft", &PopupHint::OnClickLeft)
      .Method("OnClickAd", &PopupHint::OnClickAd)
      .Method("Hide", &PopupHint::Hide);
}

ENGINE_REGISTER(PopupHint)

}  // namespace game
