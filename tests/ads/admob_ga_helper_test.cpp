/*
 * Checks ad event logging against one table that holds, for each event value, the expected log
 * text and enumerator name. A capture sink joins the log before each test and leaves after it; a
 * test clears the sink, makes one call and then reads back which lines arrived. One test checks
 * the table itself, since the two tests that loop over it can only catch errors in rows that
 * exist. The last test does without the table and passes free text straight to the logger.
 */
#include "ads/admob_ga_helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace {

// What each event value writes, or "" for no line; the name is the enumerator's, "" outside the
// enumeration. Values -1 and 207 stand for whatever a careless cast may produce.
struct EventCase {
  std::int32_t value;
  // Compared letter for letter with what admob_ga_event_name returns, so odd spellings, such as
  // SmallBannerOflline in row 204, have to be the same in both places.
  std::string_view name;
  // An empty text means that no line at all is expected, not an empty line. The table therefore
  // cannot express an empty line; LogGAEvent, which can write one, has its own test.
  std::string_view text;
};

// Expected results in ascending order of value, one row each. The texts don't follow from the
// names by a rule, so they are written out: row 20 ends in _ECPM where row 17 ends in _Ecpm, row
// 23 writes a line while 24 and 25 stay silent, and row 205 alone carries the GG >> prefix. A new
// event at the end takes over value 207, so the closing row moves up to 208 and the coverage
// test's count and upper end change with it.
constexpr EventCase kEventCases[] = {
    {-1, "", ""},
    {0, "Initializing", "Admob_Initializing"},
    {1, "Initialized", "Admob_Initialized"},
    {2, "LoadInterstitialHighAd", "Admob_iAd_Request_H_Ecpm"},
    {3, "LoadInterstitialMediumAd", "Admob_iAd_Request_M_Ecpm"},
    {4, "LoadInterstitialLowAd", "Admob_iAd_Request_L_Ecpm"},
    {5, "LoadVideoAd_High_ECPM", "Admob_vAd_Request_H_Ecpm"},
    {6, "LoadVideoAd_Medium_ECPM", "Admob_vAd_Request_M_Ecpm"},
    {7, "LoadVideoAd_Low_ECPM", "Admob_vAd_Request_L_Ecpm"},
    {8, "LoadRewardedAd_H_Ecpm", "Admob_rAd_Request_H_Ecpm"},
    {9, "LoadRewardedAd_M_Ecpm", "Admob_rAd_Request_M_Ecpm"},
    {10, "LoadRewardedAd_L_Ecpm", "Admob_rAd_Request_L_Ecpm"},
    {11, "LoadRewardedInterstitialAd_H_ECPM", ""},
    {12, "LoadRewardedInterstitialAd_M_ECPM", ""},
    {13, "LoadRewardedInterstitialAd_L_ECPM", ""},
    {14, "LoadAppOpenHighAd", ""},
    {15, "LoadAppOpenMediumAd", ""},
    {16, "LoadAppOpenLowAd", ""},
    {17, "InterstitialAdLoadedHigh", "Admob_iAd_Loaded_H_Ecpm"},
    {18, "InterstitialAdLoadedMedium", "Admob_iAd_Loaded_M_Ecpm"},
    {19, "InterstitialAdLoadedLow", "Admob_iAd_Loaded_L_Ecpm"},
    {20, "VideoAdLoaded_H_ECPM", "Admob_vAd_Loaded_H_ECPM"},
    {21, "VideoAdLoaded_M_ECPM", "Admob_vAd_Loaded_M_ECPM"},
    {22, "VideoAdLoaded_L_ECPM", "Admob_vAd_Loaded_L_ECPM"},
    {23, "RewardedAdLoaded_H_Ecpm", "Admob_rAd_Loaded_H_Ecpm"},
    {24, "RewardedAdLoaded_M_Ecpm", ""},
    {25, "RewardedAdLoaded_L_Ecpm", ""},
    {26, "RewardedInterstitialLoaded_H_Ecpm", ""},
    {27, "RewardedInterstitialLoaded_M_Ecpm", ""},
    {28, "RewardedInterstitialLoaded_L_Ecpm", ""},
    {29, "AppOpenAdLoadedHigh", ""},
    {30, "AppOpenAdLoadedMedium", ""},
    {31, "AppOpenAdLoadedLow", ""},
    {32, "ShowInterstitialAdHigh", "Admob_iAd_ShowCall_H_Ecpm"},
    {33, "ShowInterstitialAdMedium", "Admob_iAd_ShowCall_M_Ecpm"},
    {34, "ShowInterstitialAdLow", "Admob_iAd_ShowCall_L_Ecpm"},
    {35, "ShowVideoAd_H_ECPM", "Admob_vAd_ShowCall_H_Ecpm"},
    {36, "ShowVideoAd_M_ECPM", "Admob_vAd_ShowCall_M_Ecpm"},
    {37, "ShowVideoAd_L_ECPM", "Admob_vAd_ShowCall_L_Ecpm"},
    {38, "ShowRewardedAd_H_Ecpm", "Admob_rAd_ShowCall_H_Ecpm"},
    {39, "ShowRewardedAd_M_Ecpm", "Admob_rAd_ShowCall_M_Ecpm"},
    {40, "ShowRewardedAd_L_Ecpm", "Admob_rAd_ShowCall_L_Ecpm"},
    {41, "ShowRewardedInterstitialAd_H_ECPM", ""},
    {42, "ShowRewardedInterstitialAd_M_ECPM", ""},
    {43, "ShowRewardedInterstitialAd_L_ECPM", ""},
    {44, "ShowAppOpenAdHigh", ""},
    {45, "ShowAppOpenAdMedium", ""},
    {46, "ShowAppOpenAdLow", ""},
    {47, "InterstitialAdWillDisplayHigh", "Admob_iAd_WillDisplay_H_Ecpm"},
    {48, "InterstitialAdWillDisplayMedium", "Admob_iAd_WillDisplay_M_Ecpm"},
    {49, "InterstitialAdWillDisplayLow", "Admob_iAd_WillDisplay_L_Ecpm"},
    {50, "VideoAdWillDisplay_H_ECPM", "Admob_vAd_WillDisplay_H_Ecpm"},
    {51, "VideoAdWillDisplay_M_ECPM", "Admob_vAd_WillDisplay_M_Ecpm"},
    {52, "VideoAdWillDisplay_L_ECPM", "Admob_vAd_WillDisplay_L_Ecpm"},
    {53, "RewardedAdWillDisplay_H_Ecpm", "Admob_rAd_WillDisplay_H_Ecpm"},
    {54, "RewardedAdWillDisplay_M_Ecpm", "Admob_rAd_WillDisplay_M_Ecpm"},
    {55, "RewardedAdWillDisplay_L_Ecpm", "Admob_rAd_WillDisplay_L_Ecpm"},
    {56, "RewardedInterstitialAdWillDisplay_H_ECPM", ""},
    {57, "RewardedInterstitialAdWillDisplay_M_ECPM", ""},
    {58, "RewardedInterstitialAdWillDisplay_L_ECPM", ""},
    {59, "AppOpenAdWillDisplayHigh", ""},
    {60, "AppOpenAdWillDisplayMedium", ""},
    {61, "AppOpenAdWillDisplayLow", ""},
    {62, "InterstitialAdDisplayedHigh", "Admob_iAd_Displayed_H_Ecpm"},
    {63, "InterstitialAdDisplayedMedium", "Admob_iAd_Displayed_M_Ecpm"},
    {64, "InterstitialAdDisplayedLow", "Admob_iAd_Displayed_L_Ecpm"},
    {65, "VideoAdDisplayed_H_ECPM", "Admob_vAd_Displayed_H_Ecpm"},
    {66, "VideoAdDisplayed_M_ECPM", "Admob_vAd_Displayed_M_Ecpm"},
    {67, "VideoAdDisplayed_L_ECPM", "Admob_vAd_Displayed_L_Ecpm"},
    {68, "RewardedAdDisplayed_H_Ecpm", "Admob_rAd_Displayed_H_Ecpm"},
    {69, "RewardedAdDisplayed_M_Ecpm", "Admob_rAd_Displayed_M_Ecpm"},
    {70, "RewardedAdDisplayed_L_Ecpm", "Admob_rAd_Displayed_L_Ecpm"},
    {71, "RewardedInterstitialAdDisplayed_H_ECPM", ""},
    {72, "RewardedInterstitialAdDisplayed_M_ECPM", ""},
    {73, "RewardedInterstitialAdDisplayed_L_ECPM", ""},
    {74, "AppOpenAdDisplayedHigh", ""},
    {75, "AppOpenAdDisplayedMedium", ""},
    {76, "AppOpenAdDisplayedLow", ""},
    {77, "InterstitialAdNoInventoryHigh", "Admob_iAd_NoInventory_H_Ecpm"},
    {78, "InterstitialAdNoInventoryMedium", "Admob_iAd_NoInventory_M_Ecpm"},
    {79, "InterstitialAdNoInventorylow", "Admob_iAd_NoInventory_L_Ecpm"},
    {80, "VideoAdNoInventory_H_ECPM", "Admob_vAd_NoInventory_H_Ecpm"},
    {81, "VideoAdNoInventory_M_ECPM", "Admob_vAd_NoInventory_M_Ecpm"},
    {82, "VideoAdNoInventory_L_ECPM", "Admob_vAd_NoInventory_L_Ecpm"},
    {83, "RewardedAdNoInventory_H_ECPM", "Admob_rAd_NoInventory_H_Ecpm"},
    {84, "RewardedAdNoInventory_M_ECPM", "Admob_rAd_NoInventory_M_Ecpm"},
    {85, "RewardedAdNoInventory_L_ECPM", "Admob_rAd_NoInventory_L_Ecpm"},
    {86, "RewardedInterstitialNoInventory_H_ECPM", ""},
    {87, "RewardedInterstitialNoInventory_M_ECPM", ""},
    {88, "RewardedInterstitialNoInventory_L_ECPM", ""},
    {89, "AppOpenAdNoInventoryHigh", ""},
    {90, "AppOpenAdNoInventoryMedium", ""},
    {91, "AppOpenAdNoInventorylow", ""},
    {92, "RewardedAdStarted_H_ECPM", "Admob_rAd_Started_H_Ecpm"},
    {93, "RewardedAdStarted_M_ECPM", "Admob_rAd_Started_M_Ecpm"},
    {94, "RewardedAdStarted_L_ECPM", "Admob_rAd_Started_L_Ecpm"},
    {95, "RewardedAdReward_H_ECPM", "Admob_rAd_Reward_H_Ecpm"},
    {96, "RewardedAdReward_M_ECPM", "Admob_rAd_Reward_M_Ecpm"},
    {97, "RewardedAdReward_L_ECPM", ""},
    {98, "RewardedInterstitialAdReward_H_ECPM", ""},
    {99, "RewardedInterstitialAdReward_M_ECPM", ""},
    {100, "RewardedInterstitialAdReward_L_ECPM", ""},
    {101, "InterstitialAdClicked", "Admob_iAd_Clicked"},
    {102, "VideoAdClicked", "Admob_vAd_Clicked"},
    {103, "RewardedAdClicked", "Admob_rAd_Clicked"},
    {104, "RewardedInterstitialClicked_H_ECPM", ""},
    {105, "RewardedInterstitialClicked_M_ECPM", ""},
    {106, "RewardedInterstitialClicked_L_ECPM", ""},
    {107, "AppOpenAdClicked_H_ECPM", ""},
    {108, "AppOpenAdClicked_M_ECPM", ""},
    {109, "AppOpenAdClicked_L_ECPM", ""},
    {110, "InterstitialAdClosed_High_ECPM", "Admob_iAd_Closed_H_Ecpm"},
    {111, "InterstitialAdClosed_Medium_ECPM", "Admob_iAd_Closed_M_Ecpm"},
    {112, "InterstitialAdClosed_Low_ECPM", "Admob_iAd_Closed_L_Ecpm"},
    {113, "VideoAdClosed_High_ECPM", "Admob_vAd_Closed_H_Ecpm"},
    {114, "VideoAdClosed_Medium_ECPM", "Admob_vAd_Closed_M_Ecpm"},
    {115, "VideoAdClosed_Low_ECPM", "Admob_vAd_Closed_L_Ecpm"},
    {116, "RewardedAdClosed_H_ECPM", "Admob_rAd_Closed_H_Ecpm"},
    {117, "RewardedAdClosed_M_ECPM", "Admob_rAd_Closed_M_Ecpm"},
    {118, "RewardedAdClosed_L_ECPM", "Admob_rAd_Closed_L_Ecpm"},
    {119, "RewardedInterstitialAdClosed_H_ECPM", ""},
    {120, "RewardedInterstitialAdClosed_M_ECPM", ""},
    {121, "RewardedInterstitialAdClosed_L_ECPM", ""},
    {122, "AppOpenAdClosed_High_ECPM", ""},
    {123, "AppOpenAdClosed_Medium_ECPM", ""},
    {124, "AppOpenAdClosed_Low_ECPM", ""},
    {125, "AdaptersInitialized", "Admob_Adapters_Initialized"},
    {126, "AdaptersNotInitialized", "Admob_Adapters_NotInitialized"},
    {127, "RewardedAdFailedToShow", "Admob_rAd_RewardFailedToShow"},
    {128, "LoadSmallBanner_H_Ecpm", "Admob_SB_Request_H_Ecpm"},
    {129, "LoadSmallBanner_M_Ecpm", "Admob_SB_Request_M_Ecpm"},
    {130, "LoadSmallBanner_L_Ecpm", "Admob_SB_Request_L_Ecpm"},
    {131, "LoadSmallAdaptiveBanner_H_Ecpm", "Admob_AB_Request_H_Ecpm"},
    {132, "LoadSmallAdaptiveBanner_M_Ecpm", "Admob_AB_Request_M_Ecpm"},
    {133, "LoadSmallAdaptiveBanner_L_Ecpm", "Admob_AB_Request_L_Ecpm"},
    {134, "LoadSmallSmartBanner_H_Ecpm", "Admob_SMB_Request_H_Ecpm"},
    {135, "LoadSmallSmartBanner_M_Ecpm", "Admob_SMB_Request_M_Ecpm"},
    {136, "LoadSmallSmartBanner_L_Ecpm", "Admob_SMB_Request_L_Ecpm"},
    {137, "LoadMediumBanner_H_Ecpm", "Admob_MB_Request_H_Ecpm"},
    {138, "LoadMediumBanner_M_Ecpm", "Admob_MB_Request_M_Ecpm"},
    {139, "LoadMediumBanner_L_Ecpm", "Admob_MB_Request_L_Ecpm"},
    {140, "ShowSmallBanner_H_Ecpm", "Admob_SB_ShowCall_H_Ecpm"},
    {141, "ShowSmallBanner_M_Ecpm", "Admob_SB_ShowCall_M_Ecpm"},
    {142, "ShowSmallBanner_L_Ecpm", "Admob_SB_ShowCall_L_Ecpm"},
    {143, "ShowSmallAdaptiveBanner_H_Ecpm", "Admob_AB_ShowCall_H_Ecpm"},
    {144, "ShowSmallAdaptiveBanner_M_Ecpm", "Admob_AB_ShowCall_M_Ecpm"},
    {145, "ShowSmallAdaptiveBanner_L_Ecpm", "Admob_AB_ShowCall_L_Ecpm"},
    {146, "ShowSmallSmartBanner_H_Ecpm", "Admob_SMB_ShowCall_H_Ecpm"},
    {147, "ShowSmallSmartBanner_M_Ecpm", "Admob_SMB_ShowCall_M_Ecpm"},
    {148, "ShowSmallSmartBanner_L_Ecpm", "Admob_SMB_ShowCall_L_Ecpm"},
    {149, "ShowMediumBanner_H_Ecpm", "Admob_MB_ShowCall_H_Ecpm"},
    {150, "ShowMediumBanner_M_Ecpm", "Admob_MB_ShowCall_M_Ecpm"},
    {151, "ShowMediumBanner_L_Ecpm", "Admob_MB_ShowCall_L_Ecpm"},
    {152, "SmallBannerLoaded_H_Ecpm", "Admob_SB_Loaded_H_Ecpm"},
    {153, "SmallBannerLoaded_M_Ecpm", "Admob_SB_Loaded_M_Ecpm"},
    {154, "SmallBannerLoaded_L_Ecpm", "Admob_SB_Loaded_L_Ecpm"},
    {155, "SmallAdaptiveBannerLoaded_H_Ecpm", "Admob_AB_Loaded_H_Ecpm"},
    {156, "SmallAdaptiveBannerLoaded_M_Ecpm", "Admob_AB_Loaded_M_Ecpm"},
    {157, "SmallAdaptiveBannerLoaded_L_Ecpm", "Admob_AB_Loaded_L_Ecpm"},
    {158, "SmallSmartBannerLoaded_H_Ecpm", "Admob_SMB_Loaded_H_Ecpm"},
    {159, "SmallSmartBannerLoaded_M_Ecpm", "Admob_SMB_Loaded_M_Ecpm"},
    {160, "SmallSmartBannerLoaded_L_Ecpm", "Admob_SMB_Loaded_L_Ecpm"},
    {161, "MediumBannerLoaded_H_Ecpm", "Admob_MB_Loaded_H_Ecpm"},
    {162, "MediumBannerLoaded_M_Ecpm", "Admob_MB_Loaded_M_Ecpm"},
    {163, "MediumBannerLoaded_L_Ecpm", "Admob_MB_Loaded_L_Ecpm"},
    {164, "SmallBannerNoInventory_H_Ecpm", "Admob_SB_NoInventory_H_Ecpm"},
    {165, "SmallBannerNoInventory_M_Ecpm", "Admob_SB_NoInventory_M_Ecpm"},
    {166, "SmallBannerNoInventory_L_Ecpm", "Admob_SB_NoInventory_L_Ecpm"},
    {167, "SmallAdaptiveBannerNoInventory_H_Ecpm", "Admob_AB_NoInventory_H_Ecpm"},
    {168, "SmallAdaptiveBannerNoInventory_M_Ecpm", "Admob_AB_NoInventory_M_Ecpm"},
    {169, "SmallAdaptiveBannerNoInventory_L_Ecpm", "Admob_AB_NoInventory_L_Ecpm"},
    {170, "SmallSmartBannerNoInventory_H_Ecpm", "Admob_SMB_NoInventory_H_Ecpm"},
    {171, "SmallSmartBannerNoInventory_M_Ecpm", "Admob_SMB_NoInventory_M_Ecpm"},
    {172, "SmallSmartBannerNoInventory_L_Ecpm", "Admob_SMB_NoInventory_L_Ecpm"},
    {173, "MediumBannerNoInventory_H_Ecpm", "Admob_MB_NoInventory_H_Ecpm"},
    {174, "MediumBannerNoInventory_M_Ecpm", "Admob_MB_NoInventory_M_Ecpm"},
    {175, "MediumBannerNoInventory_L_Ecpm", "Admob_MB_NoInventory_L_Ecpm"},
    {176, "SmallBannerDisplayed_H_Ecpm", "Admob_SB_Displayed_H_Ecpm"},
    {177, "SmallBannerDisplayed_M_Ecpm", "Admob_SB_Displayed_M_Ecpm"},
    {178, "SmallBannerDisplayed_L_Ecpm", "Admob_SB_Displayed_L_Ecpm"},
    {179, "SmallAdaptiveBannerDisplayed_H_Ecpm", "Admob_AB_Displayed_H_Ecpm"},
    {180, "SmallAdaptiveBannerDisplayed_M_Ecpm", "Admob_AB_Displayed_M_Ecpm"},
    {181, "SmallAdaptiveBannerDisplayed_L_Ecpm", "Admob_AB_Displayed_L_Ecpm"},
    {182, "SmallSmartBannerDisplayed_H_Ecpm", "Admob_SMB_Displayed_H_Ecpm"},
    {183, "SmallSmartBannerDisplayed_M_Ecpm", "Admob_SMB_Displayed_M_Ecpm"},
    {184, "SmallSmartBannerDisplayed_L_Ecpm", "Admob_SMB_Displayed_L_Ecpm"},
    {185, "MediumBannerDisplayed_H_Ecpm", "Admob_MB_Displayed_H_Ecpm"},
    {186, "MediumBannerDisplayed_M_Ecpm", "Admob_MB_Displayed_M_Ecpm"},
    {187, "MediumBannerDisplayed_L_Ecpm", "Admob_MB_Displayed_L_Ecpm"},
    {188, "SmallBannerClicked", ""},
    {189, "SmallAdaptiveBannerClicked", ""},
    {190, "SmallSmartBannerClicked", ""},
    {191, "MediumBannerClicked", ""},
    {192, "SmallBannerClosed_H_Ecpm", ""},
    {193, "SmallBannerClosed_M_Ecpm", ""},
    {194, "SmallBannerClosed_L_Ecpm", ""},
    {195, "SmallAdaptiveBannerClosed_H_Ecpm", ""},
    {196, "SmallAdaptiveBannerClosed_M_Ecpm", ""},
    {197, "SmallAdaptiveBannerClosed_L_Ecpm", ""},
    {198, "SmallSmartBannerClosed_H_Ecpm", ""},
    {199, "SmallSmartBannerClosed_M_Ecpm", ""},
    {200, "SmallSmartBannerClosed_L_Ecpm", ""},
    {201, "MediumBannerClosed_H_Ecpm", ""},
    {202, "MediumBannerClosed_M_Ecpm", ""},
    {203, "MediumBannerClosed_L_Ecpm", ""},
    {204, "SmallBannerOflline", ""},
    {205, "InterstialOffline", "GG >> Admob_iad_ShowCall_Offline"},
    {206, "RewardOFline", ""},
    {207, "", ""},
};

// GoogleTest builds a new fixture object for each test, so each test starts with a sink of its own
// and no lines left over from another.
class AdmobGAHelperTest : public ::testing::Test {
 protected:
  // The sink has to be registered before the test body makes its first logging call, or the line
  // would go unseen; the returned id is the only handle kept for taking the sink out again.
  void SetUp() override { sink_id_ = engine::Log::add_sink(cap_); }
  // The log is reached through static functions and so outlives the fixture. Without this step,
  // each finished test would leave its sink registered, and later tests would go on writing to it.
  void TearDown() override { engine::Log::remove_sink(sink_id_); }

  // Built with the fixture object, so it exists before SetUp hands it to the log. The test keeps
  // this pointer to read the lines and to clear them between cases.
  std::shared_ptr<engine::CaptureSink> cap_ = std::make_shared<engine::CaptureSink>();
  int sink_id_ = 0;
};

// The expectations must cover every value once, or a missing row would hide a wrong text.
TEST_F(AdmobGAHelperTest, CasesCoverEveryValueAndBothNeighbours) {
  std::set<std::int32_t> values;
  // insert returns a pair whose second part is false when the value is already there, so a row
  // pasted twice fails here and prints its value. EXPECT lets the loop go on, so one run reports
  // each duplicate.
  for (const EventCase& c : kEventCases) EXPECT_TRUE(values.insert(c.value).second) << c.value;
  // From -1 to 207 inclusive there are 207 + 1 + 1 = 209 integers. With 209 distinct values, a
  // smallest of -1 and a largest of 207, no gap is possible: a missing row 50, say, would leave
  // 208.
  EXPECT_EQ(values.size(), 209u);
  EXPECT_EQ(*values.begin(), -1);
  // The set is ordered, so its last element is the largest value, one above the last enumerator at
  // 206.
  EXPECT_EQ(*values.rbegin(), 207);
}

// Both directions matter here: a row with text must give exactly one line and a row without text
// must give none, so an event that starts to write, or writes twice, fails as well as one with a
// wrong text.
TEST_F(AdmobGAHelperTest, EachValueWritesItsTextOnceOrNothing) {
  for (const EventCase& c : kEventCases) {
    // The rows share the same assertions, so a failure alone would not tell which row it was; the
    // trace adds the value and name to each message.
    SCOPED_TRACE(testing::Message() << "value " << c.value << " " << c.name);
    // Drops the lines of the row before, or the counts below would add up over the loop.
    cap_->clear();
    // The cast is what lets -1 and 207 reach GA_Log; for those two the table expects silence, the
    // same as for an event without a text.
    AdmobGA_Helper::GA_Log(static_cast<AdmobGAEvents>(c.value));
    const auto lines = cap_->lines();
    // A silent row ends here: there is no line to index, so the checks on lines[0] must not run.
    // If a line did arrive, the first one is printed to show what was written.
    if (c.text.empty()) {
      EXPECT_EQ(lines.size(), 0u) << "first line: " << (lines.empty() ? "" : lines.front().text);
      continue;
    }
    // ASSERT rather than EXPECT, because lines[0] on an empty vector would be undefined behaviour.
    // It leaves the whole test, so the rows after a failing one are not checked in that run.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::kInfo);
    EXPECT_EQ(lines[0].text, c.text);
  }
}

// Runs over the silent rows too: value 11 writes no line but still has the name
// LoadRewardedInterstitialAd_H_ECPM. The two values outside the enumeration must give an empty
// name.
TEST_F(AdmobGAHelperTest, EachValueHasItsEnumeratorName) {
  for (const EventCase& c : kEventCases) {
    EXPECT_EQ(admob_ga_event_name(static_cast<AdmobGAEvents>(c.value)), c.name) << c.value;
  }
}

// LogGAEvent takes a ready text instead of an event value, and must neither trim, filter nor
// reformat it.
TEST_F(AdmobGAHelperTest, LogGAEventWritesTheTextUnchanged) {
  // The samples cover an event text, an empty string, spaces at both ends and a letter outside
  // ASCII. The empty one still has to give a line, unlike an event with an empty text in the
  // table, which gives none.
  for (const std::string text : {"Admob_iAd_Clicked", "", "  spaced :: text  ", "GG >> ä"}) {
    cap_->clear();
    AdmobGA_Helper::LogGAEvent(text);
    const auto lines = cap_->lines();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].level, engine::LogLevel::kInfo);
    EXPECT_EQ(lines[0].text, text);
  }
}

}  // namespace
