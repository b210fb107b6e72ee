// Every popup and screen of the interface on the 540x960 screen, compared
// with its reviewed screenshot.
#include "PopupFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "ui/common/PopupAdBreak.h"
#include "ui/common/PopupLoading.h"
#include "ui/common/PopupMessage.h"
#include "ui/common/PopupUpdateVersion.h"
#include "ui/common/Toast.h"
#include "ui/ingame/PopupHint.h"
#include "ui/ingame/UIGameWin.h"
#include "ui/ingame/UILife.h"
#include "ui/ingame/UILifeup.h"
#include "ui/ingame/UITimesup.h"
#include "ui/level/PopupInfoLevel.h"
#include "ui/setting/PopupLanguage.h"
#include "ui/setting/PopupSetting.h"
#include "ui/setting/UIHeader.h"
#include "engine/ui/Toggle.h"

using namespace game;

namespace uitest {
namespace {

// Brings each popup, panel or screen into a settled state and compares the frame with a named
// screenshot through ExpectScreen. Singleton popups are opened through getInstance or their static
// calls, while in-game panels come from prefabs through Make. The wait between showing and
// comparing lets the animation reach its end. Several tests take a second picture in the same run,
// so whatever the first one opened has to be closed or reused before it.
class ScreensTest : public PopupTest {
 protected:
  // Looks for T on the root object of the new instance; the result is null when the prefab gives
  // no object or its root has no T.
  template <typename T>
  T* Make(const std::string& path) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::Load<engine::Prefab>(path));
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(ScreensTest, MessageBoxes) {
  PopupMessage::Show("Your progress is saved. See you soon!", "Notice", "OK", nullptr, false);
  Seconds(0.6f);
  ExpectScreen("message_one_button");
  PopupMessage::ShowQuitGame();
  Seconds(0.6f);
  ExpectScreen("message_two_buttons");
}

TEST_F(ScreensTest, LoadingAndAdBreak) {
  PopupLoading::Show("Loading");
  Seconds(0.7f);
  ExpectScreen("loading");
  PopupLoading::Hide();
  Seconds(0.3f);
  PopupAdBreak::getInstance()->Show(nullptr);
  Seconds(0.6f);
  ExpectScreen("ad_break");
}

TEST_F(ScreensTest, UpdateVersionAndToast) {
  // One above the build's own version code, so the remote version counts as newer whatever number
  // the build carries.
  SetRemoteInt("newest_version", BuildConfigs::NullableInstance()->GetVersionCode() + 1);
  PopupUpdateVersion::CheckShow(nullptr, nullptr);
  Seconds(0.6f);
  ExpectScreen("update_version");
  // Closed and waited out, so that the popup is not in the toast's picture.
  PopupUpdateVersion::HidePopup();
  Seconds(0.6f);
  Toast::getInstance()->showToast("No videos available!", 2);
  Seconds(0.3f);
  ExpectScreen("toast");
}

TEST_F(ScreensTest, Settings) {
  UIHeader::getInstance()->Show();
  PopupSetting::getInstance()->Show();
  Seconds(0.6f);
  ExpectScreen("settings");
  // The popup and the header both leave before the in-game popup opens, or they would share its
  // picture.
  PopupSetting::getInstance()->Hide();
  UIHeader::getInstance()->Hide();
  PopupSettingIngame::getInstance()->Show(nullptr, nullptr);
  Seconds(0.6f);
  // Sound starts switched on, so one tap puts a toggle in its off state next to others that are
  // still on.
  Tap(Find(PopupSettingIngame::instance.get(), "Popup/PanelSetting/Sound/Toggle"));
  Seconds(0.2f);
  ExpectScreen("settings_ingame");
}

TEST_F(ScreensTest, HeaderAndHearts) {
  UIHeader::getInstance()->Show();
  Make<UILife>("Prefabs/UI/Ingame/UILife")->SetHeart(2);
  Seconds(0.5f);
  ExpectScreen("header_hearts");
}

TEST_F(ScreensTest, Language) {
  PopupLanguage::getInstance()->Show();
  Seconds(0.6f);
  ExpectScreen("language");
}

TEST_F(ScreensTest, LevelCard) {
  auto* card = PopupInfoLevel::getInstance();
  card->LoadInfoLv(1, MakeLevel("lv_icecream"));
  card->Show();
  Seconds(0.6f);
  ExpectScreen("level_card");
}

TEST_F(ScreensTest, HintBook) {
  MakeGameScene();
  PopupHint::getInstance()->Show("lv_icecream", 0, 1);
  Seconds(0.6f);
  ExpectScreen("hint_locked");
  // Set before OnClickAd, so that the rewarded video answers at once and the next picture already
  // has the hint open.
  answerRewardAtOnce = true;
  PopupHint::getInstance()->OnClickAd();
  Seconds(0.6f);
  ExpectScreen("hint_unlocked");
}

TEST_F(ScreensTest, HeartsLifeUpTimeUp) {
  auto* life = Make<UILife>("Prefabs/UI/Ingame/UILife");
  life->SetHeart(3);
  Make<UILifeup>("Prefabs/UI/Ingame/UILifeup")->Show(nullptr, nullptr);
  Seconds(0.6f);
  ExpectScreen("life_up");
  auto* timesup = Make<UITimesup>("Prefabs/UI/Ingame/UITimesup");
  // Hearts and life-up panel must be gone before the second picture. The life-up pointer was not
  // kept, hence the search by type.
  engine::Object::Destroy(life->gameObject());
  for (auto* p : engine::World::Current().FindObjectsOfType<UILifeup>()) p->Hide();
  timesup->Show(nullptr, nullptr);
  Seconds(0.6f);
  ExpectScreen("time_up");
}

TEST_F(ScreensTest, WinScreen) {
  auto* win = Make<UIGameWin>("Prefabs/UI/Ingame/UIGameWin");
  win->ResetAdBtnState();
  win->ResetData();
  Frames(2);
  ExpectScreen("win_three_stars");
  win->m_ListOptionalItemSprite = {engine::Resources::Load<engine::Sprite>("Images/UI/heart"),
                                   engine::Resources::Load<engine::Sprite>("Images/UI/gold")};
  win->m_ListOptionalItemName = {"Strawberry", "Chocolate"};
  // SetScore redraws from the fields, so the item lists and the score are filled in first; a score
  // of 1 gives the one-star picture.
  win->m_TotalScore = 1;
  win->SetScore();
  Frames(2);
  ExpectScreen("win_one_star");
}

}  // namespace
}  // namespace uitest
