/*
 * Turns an event's numeric value into a fixed log text through a table built at compile time. The
 * value is the row's index, so a lookup is one bounds check and one array access, and the
 * static_asserts stop the build when rows and enumerators fall out of step. GA_Log takes the row
 * from find_row and passes its text to LogGAEvent, except for one event that it logs itself;
 * admob_ga_event_name uses the same lookup for the name. kRowPastTable covers the value just past
 * the table. The table is constant, so the calls need no particular order.
 */
#include "ads/admob_ga_helper.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/log.h"
#include "engine/reflect.h"

namespace {

// One table entry. It is an aggregate filled by position, so the member order must match the
// initialiser in EVENT_ROW. Both pointers refer to string literals, which live as long as the
// program: nothing here is owned or freed, and a view of the name stays valid after the lookup
// returns.
struct EventRow {
  // Read by the compile-time checks, which compare it with the row's index. find_row does not
  // search by it, so a row in the wrong place would give another event's text if the checks were
  // dropped.
  AdmobGAEvents event;
  // Not null in any row, because EVENT_ROW spells it with the # operator. admob_ga_event_name
  // relies on this when it builds a string_view from it without a test.
  const char* name;
  // GA_Log must test this before use, since building a std::string from a null pointer is
  // undefined behaviour. The row itself still has to exist: leaving a silent event out would move
  // every later row down by one index.
  const char* text;  // nullptr: the event writes no line
};

// A row names its enumerator once and the name string is spelled from that same token, so a
// row cannot drift from its enumerator; the checks below keep each row at its event's value.
#define EVENT_ROW(event, text) (EventRow{AdmobGAEvents::event, #event, text})

// The array's size is deduced from the rows listed, so it follows an added or removed row by
// itself and the asserts below compare it with the expected count. Order is significant:
// Initializing is 0, LoadInterstitialHighAd is 2, and InterstialOffline closes the table at 205. A
// new event needs its row at the index equal to its value, with nullptr as text if it should stay
// silent; LoadRewardedInterstitialAd_H_ECPM at 11 is such a row.
constexpr std::array kEventRows{
    EVENT_ROW(Initializing, "Admob_Initializing"),
    EVENT_ROW(Initialized, "Admob_Initialized"),
    EVENT_ROW(LoadInterstitialHighAd, "Admob_iAd_Request_H_Ecpm"),
    EVENT_ROW(LoadInterstitialMediumAd, "Admob_iAd_Request_M_Ecpm"),
    EVENT_ROW(LoadInterstitialLowAd, "Admob_iAd_Request_L_Ecpm"),
    EVENT_ROW(LoadVideoAd_High_ECPM, "Admob_vAd_Request_H_Ecpm"),
    EVENT_ROW(LoadVideoAd_Medium_ECPM, "Admob_vAd_Request_M_Ecpm"),
    EVENT_ROW(LoadVideoAd_Low_ECPM, "Admob_vAd_Request_L_Ecpm"),
    EVENT_ROW(LoadRewardedAd_H_Ecpm, "Admob_rAd_Request_H_Ecpm"),
    EVENT_ROW(LoadRewardedAd_M_Ecpm, "Admob_rAd_Request_M_Ecpm"),
    EVENT_ROW(LoadRewardedAd_L_Ecpm, "Admob_rAd_Request_L_Ecpm"),
    EVENT_ROW(LoadRewardedInterstitialAd_H_ECPM, nullptr),
    EVENT_ROW(LoadRewardedInterstitialAd_M_ECPM, nullptr),
    EVENT_ROW(LoadRewardedInterstitialAd_L_ECPM, nullptr),
    EVENT_ROW(LoadAppOpenHighAd, nullptr),
    EVENT_ROW(LoadAppOpenMediumAd, nullptr),
    EVENT_ROW(LoadAppOpenLowAd, nullptr),
    EVENT_ROW(InterstitialAdLoadedHigh, "Admob_iAd_Loaded_H_Ecpm"),
    EVENT_ROW(InterstitialAdLoadedMedium, "Admob_iAd_Loaded_M_Ecpm"),
    EVENT_ROW(InterstitialAdLoadedLow, "Admob_iAd_Loaded_L_Ecpm"),
    EVENT_ROW(VideoAdLoaded_H_ECPM, "Admob_vAd_Loaded_H_ECPM"),
    EVENT_ROW(VideoAdLoaded_M_ECPM, "Admob_vAd_Loaded_M_ECPM"),
    EVENT_ROW(VideoAdLoaded_L_ECPM, "Admob_vAd_Loaded_L_ECPM"),
    EVENT_ROW(RewardedAdLoaded_H_Ecpm, "Admob_rAd_Loaded_H_Ecpm"),
    EVENT_ROW(RewardedAdLoaded_M_Ecpm, nullptr),
    EVENT_ROW(RewardedAdLoaded_L_Ecpm, nullptr),
    EVENT_ROW(RewardedInterstitialLoaded_H_Ecpm, nullptr),
    EVENT_ROW(RewardedInterstitialLoaded_M_Ecpm, nullptr),
    EVENT_ROW(RewardedInterstitialLoaded_L_Ecpm, nullptr),
    EVENT_ROW(AppOpenAdLoadedHigh, nullptr),
    EVENT_ROW(AppOpenAdLoadedMedium, nullptr),
    EVENT_ROW(AppOpenAdLoadedLow, nullptr),
    EVENT_ROW(ShowInterstitialAdHigh, "Admob_iAd_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowInterstitialAdMedium, "Admob_iAd_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowInterstitialAdLow, "Admob_iAd_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowVideoAd_H_ECPM, "Admob_vAd_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowVideoAd_M_ECPM, "Admob_vAd_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowVideoAd_L_ECPM, "Admob_vAd_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowRewardedAd_H_Ecpm, "Admob_rAd_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowRewardedAd_M_Ecpm, "Admob_rAd_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowRewardedAd_L_Ecpm, "Admob_rAd_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowRewardedInterstitialAd_H_ECPM, nullptr),
    EVENT_ROW(ShowRewardedInterstitialAd_M_ECPM, nullptr),
    EVENT_ROW(ShowRewardedInterstitialAd_L_ECPM, nullptr),
    EVENT_ROW(ShowAppOpenAdHigh, nullptr),
    EVENT_ROW(ShowAppOpenAdMedium, nullptr),
    EVENT_ROW(ShowAppOpenAdLow, nullptr),
    EVENT_ROW(InterstitialAdWillDisplayHigh, "Admob_iAd_WillDisplay_H_Ecpm"),
    EVENT_ROW(InterstitialAdWillDisplayMedium, "Admob_iAd_WillDisplay_M_Ecpm"),
    EVENT_ROW(InterstitialAdWillDisplayLow, "Admob_iAd_WillDisplay_L_Ecpm"),
    EVENT_ROW(VideoAdWillDisplay_H_ECPM, "Admob_vAd_WillDisplay_H_Ecpm"),
    EVENT_ROW(VideoAdWillDisplay_M_ECPM, "Admob_vAd_WillDisplay_M_Ecpm"),
    EVENT_ROW(VideoAdWillDisplay_L_ECPM, "Admob_vAd_WillDisplay_L_Ecpm"),
    EVENT_ROW(RewardedAdWillDisplay_H_Ecpm, "Admob_rAd_WillDisplay_H_Ecpm"),
    EVENT_ROW(RewardedAdWillDisplay_M_Ecpm, "Admob_rAd_WillDisplay_M_Ecpm"),
    EVENT_ROW(RewardedAdWillDisplay_L_Ecpm, "Admob_rAd_WillDisplay_L_Ecpm"),
    EVENT_ROW(RewardedInterstitialAdWillDisplay_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdWillDisplay_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdWillDisplay_L_ECPM, nullptr),
    EVENT_ROW(AppOpenAdWillDisplayHigh, nullptr),
    EVENT_ROW(AppOpenAdWillDisplayMedium, nullptr),
    EVENT_ROW(AppOpenAdWillDisplayLow, nullptr),
    EVENT_ROW(InterstitialAdDisplayedHigh, "Admob_iAd_Displayed_H_Ecpm"),
    EVENT_ROW(InterstitialAdDisplayedMedium, "Admob_iAd_Displayed_M_Ecpm"),
    EVENT_ROW(InterstitialAdDisplayedLow, "Admob_iAd_Displayed_L_Ecpm"),
    EVENT_ROW(VideoAdDisplayed_H_ECPM, "Admob_vAd_Displayed_H_Ecpm"),
    EVENT_ROW(VideoAdDisplayed_M_ECPM, "Admob_vAd_Displayed_M_Ecpm"),
    EVENT_ROW(VideoAdDisplayed_L_ECPM, "Admob_vAd_Displayed_L_Ecpm"),
    EVENT_ROW(RewardedAdDisplayed_H_Ecpm, "Admob_rAd_Displayed_H_Ecpm"),
    EVENT_ROW(RewardedAdDisplayed_M_Ecpm, "Admob_rAd_Displayed_M_Ecpm"),
    EVENT_ROW(RewardedAdDisplayed_L_Ecpm, "Admob_rAd_Displayed_L_Ecpm"),
    EVENT_ROW(RewardedInterstitialAdDisplayed_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdDisplayed_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdDisplayed_L_ECPM, nullptr),
    EVENT_ROW(AppOpenAdDisplayedHigh, nullptr),
    EVENT_ROW(AppOpenAdDisplayedMedium, nullptr),
    EVENT_ROW(AppOpenAdDisplayedLow, nullptr),
    EVENT_ROW(InterstitialAdNoInventoryHigh, "Admob_iAd_NoInventory_H_Ecpm"),
    EVENT_ROW(InterstitialAdNoInventoryMedium, "Admob_iAd_NoInventory_M_Ecpm"),
    EVENT_ROW(InterstitialAdNoInventorylow, "Admob_iAd_NoInventory_L_Ecpm"),
    EVENT_ROW(VideoAdNoInventory_H_ECPM, "Admob_vAd_NoInventory_H_Ecpm"),
    EVENT_ROW(VideoAdNoInventory_M_ECPM, "Admob_vAd_NoInventory_M_Ecpm"),
    EVENT_ROW(VideoAdNoInventory_L_ECPM, "Admob_vAd_NoInventory_L_Ecpm"),
    EVENT_ROW(RewardedAdNoInventory_H_ECPM, "Admob_rAd_NoInventory_H_Ecpm"),
    EVENT_ROW(RewardedAdNoInventory_M_ECPM, "Admob_rAd_NoInventory_M_Ecpm"),
    EVENT_ROW(RewardedAdNoInventory_L_ECPM, "Admob_rAd_NoInventory_L_Ecpm"),
    EVENT_ROW(RewardedInterstitialNoInventory_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialNoInventory_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialNoInventory_L_ECPM, nullptr),
    EVENT_ROW(AppOpenAdNoInventoryHigh, nullptr),
    EVENT_ROW(AppOpenAdNoInventoryMedium, nullptr),
    EVENT_ROW(AppOpenAdNoInventorylow, nullptr),
    EVENT_ROW(RewardedAdStarted_H_ECPM, "Admob_rAd_Started_H_Ecpm"),
    EVENT_ROW(RewardedAdStarted_M_ECPM, "Admob_rAd_Started_M_Ecpm"),
    EVENT_ROW(RewardedAdStarted_L_ECPM, "Admob_rAd_Started_L_Ecpm"),
    EVENT_ROW(RewardedAdReward_H_ECPM, "Admob_rAd_Reward_H_Ecpm"),
    EVENT_ROW(RewardedAdReward_M_ECPM, "Admob_rAd_Reward_M_Ecpm"),
    EVENT_ROW(RewardedAdReward_L_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdReward_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdReward_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdReward_L_ECPM, nullptr),
    EVENT_ROW(InterstitialAdClicked, "Admob_iAd_Clicked"),
    EVENT_ROW(VideoAdClicked, "Admob_vAd_Clicked"),
    EVENT_ROW(RewardedAdClicked, "Admob_rAd_Clicked"),
    EVENT_ROW(RewardedInterstitialClicked_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialClicked_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialClicked_L_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClicked_H_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClicked_M_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClicked_L_ECPM, nullptr),
    EVENT_ROW(InterstitialAdClosed_High_ECPM, "Admob_iAd_Closed_H_Ecpm"),
    EVENT_ROW(InterstitialAdClosed_Medium_ECPM, "Admob_iAd_Closed_M_Ecpm"),
    EVENT_ROW(InterstitialAdClosed_Low_ECPM, "Admob_iAd_Closed_L_Ecpm"),
    EVENT_ROW(VideoAdClosed_High_ECPM, "Admob_vAd_Closed_H_Ecpm"),
    EVENT_ROW(VideoAdClosed_Medium_ECPM, "Admob_vAd_Closed_M_Ecpm"),
    EVENT_ROW(VideoAdClosed_Low_ECPM, "Admob_vAd_Closed_L_Ecpm"),
    EVENT_ROW(RewardedAdClosed_H_ECPM, "Admob_rAd_Closed_H_Ecpm"),
    EVENT_ROW(RewardedAdClosed_M_ECPM, "Admob_rAd_Closed_M_Ecpm"),
    EVENT_ROW(RewardedAdClosed_L_ECPM, "Admob_rAd_Closed_L_Ecpm"),
    EVENT_ROW(RewardedInterstitialAdClosed_H_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdClosed_M_ECPM, nullptr),
    EVENT_ROW(RewardedInterstitialAdClosed_L_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClosed_High_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClosed_Medium_ECPM, nullptr),
    EVENT_ROW(AppOpenAdClosed_Low_ECPM, nullptr),
    EVENT_ROW(AdaptersInitialized, "Admob_Adapters_Initialized"),
    EVENT_ROW(AdaptersNotInitialized, "Admob_Adapters_NotInitialized"),
    EVENT_ROW(RewardedAdFailedToShow, "Admob_rAd_RewardFailedToShow"),
    EVENT_ROW(LoadSmallBanner_H_Ecpm, "Admob_SB_Request_H_Ecpm"),
    EVENT_ROW(LoadSmallBanner_M_Ecpm, "Admob_SB_Request_M_Ecpm"),
    EVENT_ROW(LoadSmallBanner_L_Ecpm, "Admob_SB_Request_L_Ecpm"),
    EVENT_ROW(LoadSmallAdaptiveBanner_H_Ecpm, "Admob_AB_Request_H_Ecpm"),
    EVENT_ROW(LoadSmallAdaptiveBanner_M_Ecpm, "Admob_AB_Request_M_Ecpm"),
    EVENT_ROW(LoadSmallAdaptiveBanner_L_Ecpm, "Admob_AB_Request_L_Ecpm"),
    EVENT_ROW(LoadSmallSmartBanner_H_Ecpm, "Admob_SMB_Request_H_Ecpm"),
    EVENT_ROW(LoadSmallSmartBanner_M_Ecpm, "Admob_SMB_Request_M_Ecpm"),
    EVENT_ROW(LoadSmallSmartBanner_L_Ecpm, "Admob_SMB_Request_L_Ecpm"),
    EVENT_ROW(LoadMediumBanner_H_Ecpm, "Admob_MB_Request_H_Ecpm"),
    EVENT_ROW(LoadMediumBanner_M_Ecpm, "Admob_MB_Request_M_Ecpm"),
    EVENT_ROW(LoadMediumBanner_L_Ecpm, "Admob_MB_Request_L_Ecpm"),
    EVENT_ROW(ShowSmallBanner_H_Ecpm, "Admob_SB_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowSmallBanner_M_Ecpm, "Admob_SB_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowSmallBanner_L_Ecpm, "Admob_SB_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowSmallAdaptiveBanner_H_Ecpm, "Admob_AB_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowSmallAdaptiveBanner_M_Ecpm, "Admob_AB_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowSmallAdaptiveBanner_L_Ecpm, "Admob_AB_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowSmallSmartBanner_H_Ecpm, "Admob_SMB_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowSmallSmartBanner_M_Ecpm, "Admob_SMB_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowSmallSmartBanner_L_Ecpm, "Admob_SMB_ShowCall_L_Ecpm"),
    EVENT_ROW(ShowMediumBanner_H_Ecpm, "Admob_MB_ShowCall_H_Ecpm"),
    EVENT_ROW(ShowMediumBanner_M_Ecpm, "Admob_MB_ShowCall_M_Ecpm"),
    EVENT_ROW(ShowMediumBanner_L_Ecpm, "Admob_MB_ShowCall_L_Ecpm"),
    EVENT_ROW(SmallBannerLoaded_H_Ecpm, "Admob_SB_Loaded_H_Ecpm"),
    EVENT_ROW(SmallBannerLoaded_M_Ecpm, "Admob_SB_Loaded_M_Ecpm"),
    EVENT_ROW(SmallBannerLoaded_L_Ecpm, "Admob_SB_Loaded_L_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerLoaded_H_Ecpm, "Admob_AB_Loaded_H_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerLoaded_M_Ecpm, "Admob_AB_Loaded_M_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerLoaded_L_Ecpm, "Admob_AB_Loaded_L_Ecpm"),
    EVENT_ROW(SmallSmartBannerLoaded_H_Ecpm, "Admob_SMB_Loaded_H_Ecpm"),
    EVENT_ROW(SmallSmartBannerLoaded_M_Ecpm, "Admob_SMB_Loaded_M_Ecpm"),
    EVENT_ROW(SmallSmartBannerLoaded_L_Ecpm, "Admob_SMB_Loaded_L_Ecpm"),
    EVENT_ROW(MediumBannerLoaded_H_Ecpm, "Admob_MB_Loaded_H_Ecpm"),
    EVENT_ROW(MediumBannerLoaded_M_Ecpm, "Admob_MB_Loaded_M_Ecpm"),
    EVENT_ROW(MediumBannerLoaded_L_Ecpm, "Admob_MB_Loaded_L_Ecpm"),
    EVENT_ROW(SmallBannerNoInventory_H_Ecpm, "Admob_SB_NoInventory_H_Ecpm"),
    EVENT_ROW(SmallBannerNoInventory_M_Ecpm, "Admob_SB_NoInventory_M_Ecpm"),
    EVENT_ROW(SmallBannerNoInventory_L_Ecpm, "Admob_SB_NoInventory_L_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerNoInventory_H_Ecpm, "Admob_AB_NoInventory_H_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerNoInventory_M_Ecpm, "Admob_AB_NoInventory_M_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerNoInventory_L_Ecpm, "Admob_AB_NoInventory_L_Ecpm"),
    EVENT_ROW(SmallSmartBannerNoInventory_H_Ecpm, "Admob_SMB_NoInventory_H_Ecpm"),
    EVENT_ROW(SmallSmartBannerNoInventory_M_Ecpm, "Admob_SMB_NoInventory_M_Ecpm"),
    EVENT_ROW(SmallSmartBannerNoInventory_L_Ecpm, "Admob_SMB_NoInventory_L_Ecpm"),
    EVENT_ROW(MediumBannerNoInventory_H_Ecpm, "Admob_MB_NoInventory_H_Ecpm"),
    EVENT_ROW(MediumBannerNoInventory_M_Ecpm, "Admob_MB_NoInventory_M_Ecpm"),
    EVENT_ROW(MediumBannerNoInventory_L_Ecpm, "Admob_MB_NoInventory_L_Ecpm"),
    EVENT_ROW(SmallBannerDisplayed_H_Ecpm, "Admob_SB_Displayed_H_Ecpm"),
    EVENT_ROW(SmallBannerDisplayed_M_Ecpm, "Admob_SB_Displayed_M_Ecpm"),
    EVENT_ROW(SmallBannerDisplayed_L_Ecpm, "Admob_SB_Displayed_L_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerDisplayed_H_Ecpm, "Admob_AB_Displayed_H_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerDisplayed_M_Ecpm, "Admob_AB_Displayed_M_Ecpm"),
    EVENT_ROW(SmallAdaptiveBannerDisplayed_L_Ecpm, "Admob_AB_Displayed_L_Ecpm"),
    EVENT_ROW(SmallSmartBannerDisplayed_H_Ecpm, "Admob_SMB_Displayed_H_Ecpm"),
    EVENT_ROW(SmallSmartBannerDisplayed_M_Ecpm, "Admob_SMB_Displayed_M_Ecpm"),
    EVENT_ROW(SmallSmartBannerDisplayed_L_Ecpm, "Admob_SMB_Displayed_L_Ecpm"),
    EVENT_ROW(MediumBannerDisplayed_H_Ecpm, "Admob_MB_Displayed_H_Ecpm"),
    EVENT_ROW(MediumBannerDisplayed_M_Ecpm, "Admob_MB_Displayed_M_Ecpm"),
    EVENT_ROW(MediumBannerDisplayed_L_Ecpm, "Admob_MB_Displayed_L_Ecpm"),
    EVENT_ROW(SmallBannerClicked, nullptr),
    EVENT_ROW(SmallAdaptiveBannerClicked, nullptr),
    EVENT_ROW(SmallSmartBannerClicked, nullptr),
    EVENT_ROW(MediumBannerClicked, nullptr),
    EVENT_ROW(SmallBannerClosed_H_Ecpm, nullptr),
    EVENT_ROW(SmallBannerClosed_M_Ecpm, nullptr),
    EVENT_ROW(SmallBannerClosed_L_Ecpm, nullptr),
    EVENT_ROW(SmallAdaptiveBannerClosed_H_Ecpm, nullptr),
    EVENT_ROW(SmallAdaptiveBannerClosed_M_Ecpm, nullptr),
    EVENT_ROW(SmallAdaptiveBannerClosed_L_Ecpm, nullptr),
    EVENT_ROW(SmallSmartBannerClosed_H_Ecpm, nullptr),
    EVENT_ROW(SmallSmartBannerClosed_M_Ecpm, nullptr),
    EVENT_ROW(SmallSmartBannerClosed_L_Ecpm, nullptr),
    EVENT_ROW(MediumBannerClosed_H_Ecpm, nullptr),
    EVENT_ROW(MediumBannerClosed_M_Ecpm, nullptr),
    EVENT_ROW(MediumBannerClosed_L_Ecpm, nullptr),
    EVENT_ROW(SmallBannerOflline, nullptr),
    EVENT_ROW(InterstialOffline, "GG >> Admob_iad_ShowCall_Offline"),
};

// The last event has no text, so the dense table the writer indexes stops short of it; it keeps
// a row of the same shape for its name.
constexpr EventRow kRowPastTable = EVENT_ROW(RewardOFline, nullptr);

#undef EVENT_ROW

// Runs inside a static_assert, so it costs nothing at run time and a misplaced row fails the
// build. It proves what find_row depends on: for every index i in the table, the event stored
// there has the value i.
constexpr bool rows_sit_at_their_values() {
  // Walks the whole table, because one row missing in the middle leaves the rows before it correct
  // and shifts those after it. With row 2 removed, index 2 would hold the event of value 3 and the
  // check would stop there.
  for (std::size_t i = 0; i < kEventRows.size(); ++i) {
    // The cast lets the enumerator be compared with an unsigned index. A negative enumerator would
    // become a very large number here and so fail the comparison as well.
    if (static_cast<std::size_t>(kEventRows[i].event) != i) return false;
  }
  // Reached with an empty table too, and also when rows are missing at the very end, since the
  // remaining ones are still in place. The size checks are what catch a shortened tail.
  return true;
}
// Pins the number of rows by hand, giving valid indexes 0 to 205. Adding or removing an event
// means changing this number on purpose, together with the enumeration and the table.
static_assert(kEventRows.size() == 206);
// Comes with a message because a failure here is about order: the count may be right while two
// rows are swapped, for example 2 and 3, and then each would write the other's text.
static_assert(rows_sit_at_their_values(), "a row is out of place: each row's index is its value");
// Ties the separate row to the end of the table: its event must have the value 206, the first
// index that find_row refuses. Table and extra row thus cover 0 to 206 without a gap or an
// overlap. If an event is inserted before it, both its value and the table's size must grow by
// one.
static_assert(static_cast<std::size_t>(kRowPastTable.event) == kEventRows.size());

// A caller may cast any 32-bit value to the enumeration, so the index is checked before use.
const EventRow* find_row(AdmobGAEvents event) {
  // A signed type keeps a negative value recognisable as negative for the range test that follows.
  const auto value = static_cast<std::int32_t>(event);
  // The sign is tested first, so the conversion to size_t is made on non-negative values. 205 is
  // the last value accepted; 206 and -1 both give nullptr, which callers must test before they
  // read the row.
  if (value < 0 || static_cast<std::size_t>(value) >= kEventRows.size()) return nullptr;
  // Points into the constant table, so the caller may keep the pointer for as long as it likes and
  // must not delete it.
  return &kEventRows[static_cast<std::size_t>(value)];
}

}  // namespace

// Looks the event up, drops it if there is nothing to write, then picks one of two routes to the
// log. For example Initialized has the value 1, row 1 holds "Admob_Initialized", and that text
// goes on to LogGAEvent.
void AdmobGA_Helper::GA_Log(AdmobGAEvents event) {
  const EventRow* row = find_row(event);
  // The two tests must stay in this order, as the second reads through the pointer that the first
  // one checks. A null row means a value outside the table, such as RewardOFline at 206; a null
  // text means a known event that is silent.
  if (row == nullptr || row->text == nullptr) return;
  // The offline show call is an engine-log line of its own rather than an event-writer line;
  // the text on the log is the same either way.
  if (event == AdmobGAEvents::InterstialOffline) {
    // Skips LogGAEvent, so a change made there, such as a prefix or a second destination, would
    // not reach this event. The null test on the text has already been passed at this point.
    engine::Log::info(row->text);
    return;
  }
  // The literal is converted to a temporary std::string that lives until the call returns, so
  // LogGAEvent must not keep a reference to it.
  LogGAEvent(row->text);
}

// The common end of the path for GA_Log's other events and for free text passed in by name through
// reflect_static. It does no table lookup and no filtering, so an empty string is handed on to the
// log as well.
void AdmobGA_Helper::LogGAEvent(const std::string& text) {
  engine::Log::info(text);
}

// Registers both operations under string names. The methods are static, so the lambdas capture
// nothing and no AdmobGA_Helper object has to exist or stay alive. The names are plain strings
// that do not follow a rename of the C++ methods; changing one changes what callers have to ask
// for.
void AdmobGA_Helper::reflect_static(engine::Reflector& r) {
  // Any 32-bit value may be cast to the enumeration; one outside it writes nothing.
  r.op("GA_Log", [](std::int32_t value) { GA_Log(static_cast<AdmobGAEvents>(value)); });
  // Takes the string by value, so the lambda owns its argument for the whole call while LogGAEvent
  // reads it by reference.
  r.op("LogGAEvent", [](std::string text) { LogGAEvent(text); });
}

// Gives a name even for events that GA_Log leaves silent, since the text is not looked at here:
// value 11 yields "LoadRewardedInterstitialAd_H_ECPM". The view refers to a string literal, so it
// may be stored without copying the characters.
std::string_view admob_ga_event_name(AdmobGAEvents event) {
  // Must be handled apart from the lookup: this event's value is 206, which find_row rejects, so
  // without this line it would come back as an empty name.
  if (event == kRowPastTable.event) return kRowPastTable.name;
  const EventRow* row = find_row(event);
  // Both branches are written as string_view so that they share one type. The empty view stands
  // for an unknown value and avoids building a view from a null pointer.
  return row != nullptr ? std::string_view(row->name) : std::string_view();
}
