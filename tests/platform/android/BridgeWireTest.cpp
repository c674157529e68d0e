// Both directions of the wire against the host's real Java classes under -Xcheck:jni: every native that the
// host calls, and every Java method that the library calls, with what each one does on the other side.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/MainQueue.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/GameServicesSdk.h"
#include "platform/android/HostReports.h"
#include "platform/android/JavaCall.h"
#include "platform/android/JavaString.h"
#include "platform/android/QVNJNIHelper.h"
#include "tests/platform/android/JavaHost.h"
#include "tests/platform/android/TemporaryWritable.h"

namespace {

constexpr const char* kLife = "com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper";
constexpr const char* kGame = "com/quorvanel/gameinterface/QVNInterfaceGame";
// JNI signatures: the argument types stand in the brackets and V is a void result. They are part
// of the method lookup, so one that differs from the Java declaration finds no method.
constexpr const char* kObjects = "(Ljava/lang/Object;Ljava/lang/Object;)V";
constexpr const char* kObject = "(Ljava/lang/Object;)V";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Room for a test's own references; declared first, it ends after every call object of the test.
class LocalFrame {
public:
    // Asks the VM for room for at least this many local references, and opens a frame that owns
    // all those made on this thread from here on.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) { env_->PushLocalFrame(capacity); }
    // Frees every local reference made since the push. The null means that no reference is carried
    // over into the outer frame, so none of them may be used afterwards.
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }

private:
    // A JNIEnv belongs to one thread, so the frame has to end on the thread that opened it.
    JNIEnv* env_;
};

// Unlike the round-trip fixture, this one creates no activity. Each test hands one over itself,
// which lets the first test look at the library before it knows any.
class BridgeWireTest : public testing_support::JavaHost {
protected:
    void SetUp() override {
        JavaHost::SetUp();
        // The settings are shared by the whole process, so they are emptied here to keep one
        // test's keys out of the next.
        ZUBSettings::sharedZUBSettings()->setTable({});
    }

    // Makes a Java activity without telling the library about it; that takes a separate
    // nativeOnActivityCreated. The caller owns the local reference returned and either deletes it
    // or has a LocalFrame around it.
    jobject newActivity(const std::string& title) {
        platform::JavaCall call(env());
        jobject activity =
            call.construct("com/quorvanel/gameinterface/QVNActivity", "(Ljava/lang/String;)V", call.string(title));
        // A second reference is taken because those made through the call object end with it, when
        // this function returns.
        return env()->NewLocalRef(activity);
    }

    // Stores the keys exactly as given, with no prefix added, so that a case can tell a plain key
    // from a prefixed or doubly prefixed one.
    static void settings(std::vector<std::pair<std::string, std::string>> entries) {
        framework::StringTable table;
        for (auto& [key, value] : entries) table[key] = value;
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
    }

    testing_support::TemporaryWritable folder_;
};

// Follows three activities through one process: the first through its whole life, the second
// taking its place without an end in between, and the third arriving after the game has ended.
TEST_F(BridgeWireTest, TheActivityIsKeptOnceAndItsLifeReachesTheGameServices) {
    // Before the activity there is no VM for the library, and a call into Java is skipped.
    EXPECT_EQ(QVNJNIHelper::getJavaVM(), nullptr);
    EXPECT_EQ(QVNJNIHelper::getJniEnv(), nullptr);
    // This address would be opened if there were a VM, so its absence from the log comes from the
    // skipped call and not from a refusal by the host.
    QVNJNIHelper::openURL("https://example.org/");
    EXPECT_EQ(takeHostLog().find("openURL"), std::string::npos);

    jobject first = newActivity("first");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, first, nullptr);
    EXPECT_EQ(QVNJNIHelper::getJavaVM(), vm());
    EXPECT_EQ(platform::games::AndroidSupport::lastEvent(), "created");
    ASSERT_NE(QVNJNIHelper::getActivity(), nullptr);
    // Two references to one object may have different values, so they are compared by the VM and
    // not with ==.
    EXPECT_TRUE(env()->IsSameObject(QVNJNIHelper::getActivity(), first));
    // The reference must be global: a local one ends when the native that received it returns, and
    // is valid on one thread only.
    EXPECT_EQ(env()->GetObjectRefType(QVNJNIHelper::getActivity()), JNIGlobalRefType);

    const std::pair<const char*, const char*> events[] = {{"nativeOnActivityStarted", "started"},
                                                          {"nativeOnActivityResumed", "resumed"},
                                                          {"nativeOnActivityPaused", "paused"},
                                                          {"nativeOnActivityStopped", "stopped"},
                                                          {"nativeOnActivityDestroyed", "destroyed"}};
    // The natives that take just the activity share a signature and can run from a table. Saving
    // the state takes a second object and is called by itself below.
    for (auto [native, event] : events) {
        callStaticVoid(kLife, native, kObject, first);
        EXPECT_EQ(platform::games::AndroidSupport::lastEvent(), event);
    }
    // The null stands where the saved state would be, and the event must still get through.
    callStaticVoid(kLife, "nativeOnActivitySaveInstanceState", kObjects, first, nullptr);
    EXPECT_EQ(platform::games::AndroidSupport::lastEvent(), "save instance state");

    // A second activity replaces the first: the VM's checks would catch a reference deleted twice or used after.
    jobject second = newActivity("second");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, second, nullptr);
    EXPECT_TRUE(env()->IsSameObject(QVNJNIHelper::getActivity(), second));

    // Ending drops the activity at once; the director ends on the render thread, at its next drain.
    jboolean finish = JNI_TRUE;
    callStaticVoid(kGame, "nativeOnDestroy", "(Z)V", finish);
    EXPECT_EQ(QVNJNIHelper::getActivity(), nullptr);
    // The end is only queued at this point. It must not have happened yet, although the activity
    // is already gone.
    EXPECT_FALSE(engine::Director::shared().hasEnded());
    engine::drainMainThreadQueue();
    EXPECT_TRUE(engine::Director::shared().hasEnded());

    // After an end the library must take a new activity again, starting from having none.
    jobject third = newActivity("third");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, third, nullptr);
    EXPECT_TRUE(env()->IsSameObject(QVNJNIHelper::getActivity(), third));
    // The test's own local references are kept until here, because the comparisons and the natives
    // above use them.
    for (jobject local : {first, second, third}) env()->DeleteLocalRef(local);
}

// The same life as in the test before, but started by the host's own methods, which call the
// natives themselves.
TEST_F(BridgeWireTest, TheHostsWindowDrivesTheActivity) {
    jstring title = platform::toJava(env(), "window");
    // Opening returns once the library knows the activity, before the app's first frame.
    callStaticVoid(kLife, "opened", "(Ljava/lang/String;)V", title);
    EXPECT_NE(QVNJNIHelper::getActivity(), nullptr);
    // Only the last event can be read, so "resumed" shows that opening went on past the creation
    // of the activity.
    EXPECT_EQ(platform::games::AndroidSupport::lastEvent(), "resumed");
    // These two only have to pass under the VM's checks; the state they leave is not examined in
    // between.
    callStaticVoid(kLife, "background", "()V");
    callStaticVoid(kLife, "foreground", "()V");
    // Closing waits for the notices before it, then for the end.
    callStaticVoid(kLife, "closed", "()V");
    EXPECT_EQ(platform::games::AndroidSupport::lastEvent(), "destroyed");
    EXPECT_EQ(QVNJNIHelper::getActivity(), nullptr);
    // As with a direct nativeOnDestroy, the director ends when the queue is drained, not when the
    // window closes.
    engine::drainMainThreadQueue();
    EXPECT_TRUE(engine::Director::shared().hasEnded());
    env()->DeleteLocalRef(title);
}

// Sends each address through the library to the host and looks at two things: that the host
// received it unchanged, and whether it refused it.
TEST_F(BridgeWireTest, OnlyWebAddressesOpen) {
    jobject activity = newActivity("links");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, activity, nullptr);
    // The library holds a reference of its own, so this one can go before any address is sent.
    env()->DeleteLocalRef(activity);
    struct Case {
        const char* url;
        bool opens;
    };
    // An address opens when its scheme is http or https, in capitals or not, and a host follows
    // the two slashes. "http:no-host" has the right scheme but no slashes and is refused, as are
    // other schemes, a shell command and empty text.
    const Case cases[] = {{"https://example.org/a?b=c", true},
                          {"HTTP://Example.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"http:no-host", false},
                          {"; xdg-open /", false},
                          {"", false}};
    for (const Case& c : cases) {
        // Empties the log, so that a refusal in one case is not counted in the next.
        takeHostLog();
        QVNJNIHelper::openURL(c.url);
        std::string log = takeHostLog();
        // This line is expected for refused addresses too: the library passes everything on and
        // the host decides.
        EXPECT_NE(log.find(std::string("host: QVNInterfaceGame.openURL(\"") + c.url + "\")"), std::string::npos)
            << c.url;
        EXPECT_EQ(log.find("not opening") != std::string::npos, !c.opens) << c.url;
    }
}

// Each case sets a fresh table and asks all five queries, so it also shows that the answers follow
// the current settings and are not kept from an earlier question.
TEST_F(BridgeWireTest, QueriesAnswerFromThePlatformFormOfTheSettings) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        // The expected answers, in the order in which the loop asks for them and in which the rows
        // below list them.
        bool reward, testMode, adFree, banner, fullScreen;
    };
    // An app counts as ad-free until ANDROID_ADS_ENABLED is on, and being ad-free turns both
    // banner and full screen off. With ads on, the banner is shown unless switched off, while full
    // screen must be switched on. "YES", "1" and "true" all count as on. Rewards and test mode do
    // not depend on the ads: the last row has both true in an ad-free app.
    const Case cases[] = {
        {"nothing set: ad-free", {}, false, false, true, false, false},
        {"ads on: banner by default, no full screen",
         {{"ANDROID_ADS_ENABLED", "YES"}},
         false,
         false,
         false,
         true,
         false},
        {"only the plain key: still ad-free",
         {{"ADS_ENABLED", "YES"}, {"ADS_BANNER_ENABLED", "YES"}},
         false,
         false,
         true,
         false,
         false},
        {"banner off, full screen on",
         {{"ANDROID_ADS_ENABLED", "1"},
          {"ANDROID_ADS_BANNER_ENABLED", "NO"},
          {"ANDROID_ADS_FULLSCREEN_ENABLED", "YES"}},
         false,
         false,
         false,
         false,
         true},
        {"the doubled prefix wins",
         {{"ANDROID_ANDROID_ADS_ENABLED", "NO"}, {"ANDROID_ADS_ENABLED", "YES"}},
         false,
         false,
         true,
         false,
         false},
        {"an ad-free app shows nothing whatever else is on",
         {{"ANDROID_ADS_ENABLED", "false"},
          {"ANDROID_ADS_BANNER_ENABLED", "YES"},
          {"ANDROID_ADS_FULLSCREEN_ENABLED", "YES"}},
         false,
         false,
         true,
         false,
         false},
        {"rewards and test mode",
         {{"ANDROID_REWARDS_ENABLED", "YES"}, {"ANDROID_ADS_TESTING", "true"}},
         true,
         true,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        // The table is replaced, not merged, so a key from the previous row cannot affect this
        // one.
        settings(c.entries);
        EXPECT_EQ(callStaticBoolean(kGame, "nativeIsRewardActive", "()Z"), c.reward) << c.what;
        EXPECT_EQ(callStaticBoolean(kGame, "nativeIsTestModeForAds", "()Z"), c.testMode) << c.what;
        EXPECT_EQ(callStaticBoolean(kGame, "nativeIsAppFreeAds", "()Z"), c.adFree) << c.what;
        EXPECT_EQ(callStaticBoolean(kGame, "nativeIsBannerActive", "()Z"), c.banner) << c.what;
        EXPECT_EQ(callStaticBoolean(kGame, "nativeIsFullAdsActive", "()Z"), c.fullScreen) << c.what;
    }

    constexpr const char* kKey = "com/quorvanel/youtube/DeveloperKey";
    // The key in the settings comes first. This one has no platform prefix and is found all the
    // same.
    settings({{"DEVELOPER_KEY_FOR_YOUTUBE", "key-from-settings"}});
    EXPECT_EQ(callStaticString(kKey, "nativeGetKey", "()Ljava/lang/String;"), "key-from-settings");
    // With nothing in the settings, the answer falls back to the key built into the program.
    settings({});
    EXPECT_EQ(callStaticString(kKey, "nativeGetKey", "()Ljava/lang/String;"), WINDLEHARBOR_VIDEO_KEY);
}

// What the bridges above will hear: every report, in order, with the thread it was heard on.
struct Heard {
    // Grows together with threads: the report at an index was heard on the thread at the same
    // index.
    std::vector<std::string> reports;
    std::vector<std::thread::id> threads;

    // Puts a handler in every slot these tests use, each writing its report as a short text with
    // its source in front. The handlers hold a pointer to this object, so it must neither move nor
    // end while a report can still arrive.
    void install() {
        auto& h = platform::hostReports();
        // Every handler gets its own copy of this lambda, but a copy carries only the pointer, so
        // all of them add to the same two lists.
        auto note = [this](std::string text) {
            reports.push_back(std::move(text));
            threads.push_back(std::this_thread::get_id());
        };
        h.adMobBannerStatus = [note](int s) { note("AdMob banner " + std::to_string(s)); };
        // The height is cut to a whole number, so 90 reads "90" and not "90.000000".
        h.adMobBannerHeight = [note](float v) { note("AdMob height " + std::to_string(static_cast<int>(v))); };
        h.adMobFullScreenStatus = [note](int s) { note("AdMob full " + std::to_string(s)); };
        h.flurryBannerStatus = [note](int s) { note("Flurry banner " + std::to_string(s)); };
        h.flurryBannerHeight = [note](float v) { note("Flurry height " + std::to_string(static_cast<int>(v))); };
        h.flurryFullScreenStatus = [note](int s) { note("Flurry full " + std::to_string(s)); };
        h.flurryRewardStatus = [note](int s) { note("Flurry reward " + std::to_string(s)); };
        h.flurryRewardPaid = [note](int a) { note("Flurry paid " + std::to_string(a)); };
        h.adColonyRewardStatus = [note](int s) { note("AdColony reward " + std::to_string(s)); };
        h.adColonyRewardPaid = [note](int a) { note("AdColony paid " + std::to_string(a)); };
        h.facebookLogin = [note](bool open, int code, const std::string& m) {
            // A bool becomes 1 or 0 here, so an open session with code 3 and no message reads
            // "login 1 3 " with the space left at the end.
            note("login " + std::to_string(open) + " " + std::to_string(code) + " " + m);
        };
        h.facebookPost = [note](bool ok, const std::string& m) { note("post " + std::to_string(ok) + " " + m); };
        h.videoPlayed = [note] { note("played"); };
    }
    bool has(const std::string& report) const {
        return std::find(reports.begin(), reports.end(), report) != reports.end();
    }
};

// Calls the natives directly, as the host would, and compares everything heard after one drain.
// The values are chosen so that a report wired to the wrong handler shows up in the texts.
TEST_F(BridgeWireTest, ReportsReachTheRenderThreadEachWithItsOwnValues) {
    Heard heard;
    heard.install();
    const std::pair<const char*, const char*> ints[] = {
        {"com/quorvanel/ads/QVNGoogleAdsJava", "nativeCallbackStatus"},
        {"com/quorvanel/ads/InterstitialAdMob", "nativeUpdateStatus"},
        {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackStatus"},
        {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackVideoStatus"},
        {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeIsRewardReady"},
        {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackAmount"},
        {"com/quorvanel/ads/QVNAdColonyJava", "nativeIsVideoReady"},
    };
    // Counts up through the table, so every native gets a number of its own. nativeCallbackStatus
    // exists in two classes: AdMob's must come out as "AdMob banner 1" and Flurry's as "Flurry
    // banner 3", and a mix-up of the two would be seen at once.
    jint value = 1;
    for (auto [type, native] : ints) callStaticVoid(type, native, "(I)V", value++);
    jfloat height = 90;
    callStaticVoid("com/quorvanel/ads/QVNGoogleAdsJava", "nativeCallbackHeight", "(F)V", height);
    // Ten more than AdMob's height, so the two networks are told apart as 90 and 100.
    callStaticVoid("com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackHeight", "(F)V", height + 10);
    // Two payouts within one frame: each is heard with its own amount.
    for (jint amount : {5, 7})
        callStaticVoid("com/quorvanel/ads/QVNAdColonyJava", "nativeSendAmountReward", "(I)V", amount);
    // Null, emoji and a lone surrogate cross as text of our own.
    jboolean yes = JNI_TRUE, no = JNI_FALSE;
    jint code = 3;
    // The null message must arrive as empty text, not stop the report or bring down the VM.
    callStaticVoid("com/quorvanel/facebook/QVNFacebook", "nativeFeedBackLogin", "(ZILjava/lang/String;)V", yes, code,
                   static_cast<jstring>(nullptr));
    jstring balloon = platform::toJava(env(), "up \xF0\x9F\x8E\x88");
    callStaticVoid("com/quorvanel/facebook/QVNFacebook", "nativeFeedbackPost", "(ZLjava/lang/String;)V", no, balloon);
    // 0xD800 is the first half of a surrogate pair with no second half, which has no valid UTF-8
    // form. It must arrive as the replacement character, the bytes EF BF BD, after the "x".
    const jchar lone[] = {'x', 0xD800};
    // Made from UTF-16 units and a length, because a lone surrogate could not be written as valid
    // UTF-8 in the first place.
    jstring broken = env()->NewString(lone, 2);
    callStaticVoid("com/quorvanel/facebook/QVNFacebook", "nativeFeedbackPost", "(ZLjava/lang/String;)V", yes, broken);
    callStaticVoid("com/quorvanel/youtube/QVNYouTubeActivity", "nativePlayed", "()V");
    // Both strings are released before the drain, so a report must have copied its text while the
    // native was running and may not hold on to the Java string.
    env()->DeleteLocalRef(balloon);
    env()->DeleteLocalRef(broken);

    // Nothing is heard off the render thread's drain.
    EXPECT_TRUE(heard.reports.empty());
    // Everything queued above is delivered here, on this thread and in the order it was sent.
    engine::drainMainThreadQueue();
    const std::vector<std::string> expected = {"AdMob banner 1",
                                               "AdMob full 2",
                                               "Flurry banner 3",
                                               "Flurry full 4",
                                               "Flurry reward 5",
                                               "Flurry paid 6",
                                               "AdColony reward 7",
                                               "AdMob height 90",
                                               "Flurry height 100",
                                               "AdColony paid 5",
                                               "AdColony paid 7",
                                               "login 1 3 ",
                                               "post 0 up \xF0\x9F\x8E\x88",
                                               "post 1 x\xEF\xBF\xBD",
                                               "played"};
    // Compares order and count as well as text: a report that was lost, doubled or merged with
    // another would fail here.
    EXPECT_EQ(heard.reports, expected);
    // The natives were called on this same thread, so this check alone would not prove that
    // reports are queued; the empty list before the drain does that.
    for (auto id : heard.threads) EXPECT_EQ(id, std::this_thread::get_id());

    // Without a handler a report is only logged.
    platform::hostReports() = {};
    callStaticVoid("com/quorvanel/youtube/QVNYouTubeActivity", "nativePlayed", "()V");
    engine::drainMainThreadQueue();
    // The count is still that of the first drain, so the second "played" reached nobody and did no
    // harm.
    EXPECT_EQ(heard.reports.size(), expected.size());
}

TEST_F(BridgeWireTest, EveryJavaCallIsMadeAndTheStandInsAnswerFromTheirOwnThread) {
    // The test's own call holds many references at once: room for them, apart from the library's.
    LocalFrame frame(env(), 128);
    jobject activity = newActivity("wire");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, activity, nullptr);
    // Creating the activity may leave lines in the log, which are not wanted in the search at the
    // end.
    takeHostLog();
    Heard heard;
    heard.install();
    setProperty("windleharbor.fake.ads", "ok");
    setProperty("windleharbor.fake.facebook", "ok");
    setProperty("windleharbor.fake.video", "ok");
    // Only AdColony pays this amount in the answers below; Flurry's payout is heard as 0.
    setProperty("windleharbor.fake.reward", "25");

    QVNJNIHelper::openURL("https://example.org/a?b=c");
    QVNJNIHelper::openURL("file:///etc/passwd");
    // The texts try three edges at once: an emoji, a byte that is not valid UTF-8, and empty text.
    // The bad byte must reach Java as the replacement character and the empty text as an empty
    // string.
    QVNJNIHelper::showShareDialog("t\xF0\x9F\x8E\x88", "bad \xFF byte", "", "https://example.org/");
    QVNJNIHelper::updateAdsActivates(true, false, true);

    // Built without an env, so it depends on the activity created above: before that the library
    // has no VM to call into.
    platform::JavaCall call;
    ASSERT_TRUE(call);
    // The wrappers are held by global references, which stay valid however many local ones the
    // calls below make and drop.
    platform::GlobalRef banner(call.env(), call.staticObject("com/quorvanel/ads/QVNBannerWrapper", "shareInstanceToJni",
                                                             "()Lcom/quorvanel/ads/QVNBannerWrapper;"));
    platform::GlobalRef video(call.env(), call.staticObject("com/quorvanel/ads/QVNVideoWrapper", "shareInstanceToJni",
                                                            "()Lcom/quorvanel/ads/QVNVideoWrapper;"));
    platform::GlobalRef full(call.env(),
                             call.staticObject("com/quorvanel/ads/QVNFullScreenAdWrapper", "shareInstanceToJni",
                                               "()Lcom/quorvanel/ads/QVNFullScreenAdWrapper;"));
    // Without all three wrappers the calls below would have no object to go to, so the test stops
    // here.
    ASSERT_TRUE(banner && video && full);
    jboolean test = JNI_TRUE, on = JNI_TRUE;
    EXPECT_TRUE(call.instanceVoid(banner.get(), "handInitAdMob", kThreeStrings, call.string("admob-app"),
                                  call.string(""), call.string("")));
    EXPECT_TRUE(call.instanceVoid(banner.get(), "handInitFlurry", kThreeStrings, call.string("flurry-app"),
                                  call.string("space"), call.string("")));
    // One wrapper serves both networks, and the name in the second argument chooses which of them
    // loads. A successful load is answered with a status and then a height.
    EXPECT_TRUE(call.instanceVoid(banner.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("AdMob")));
    EXPECT_TRUE(
        call.instanceVoid(banner.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("Flurry")));
    EXPECT_TRUE(call.instanceVoid(banner.get(), "handSetVisibility", "(Z)V", on));
    EXPECT_TRUE(call.instanceVoid(banner.get(), "handRemoveAd", "()V"));
    EXPECT_TRUE(call.instanceVoid(video.get(), "handInitKeysAdColony", kThreeStrings, call.string("colony-app"),
                                  call.string("zone"), call.string("")));
    EXPECT_TRUE(call.instanceVoid(video.get(), "handInitKeysFlurry", kThreeStrings, call.string("flurry-app"),
                                  call.string("reward"), call.string("")));
    // Display names no network, so each load is followed at once by its own display. That is why
    // the answers run Flurry reward, Flurry paid, AdColony reward, AdColony paid; with both loads
    // first, that order would not hold.
    EXPECT_TRUE(call.instanceVoid(video.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("Flurry")));
    EXPECT_TRUE(call.instanceVoid(video.get(), "handDisplayVideo", "(Z)V", on));
    EXPECT_TRUE(
        call.instanceVoid(video.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("AdColony")));
    EXPECT_TRUE(call.instanceVoid(video.get(), "handDisplayVideo", "(Z)V", on));
    EXPECT_TRUE(call.instanceVoid(video.get(), "handRemoveAdVideo", "()V"));
    EXPECT_TRUE(call.instanceVoid(full.get(), "handInitKeysAdMob", kThreeStrings, call.string("admob-full"),
                                  call.string(""), call.string("")));
    EXPECT_TRUE(call.instanceVoid(full.get(), "handInitKeysFlurry", kThreeStrings, call.string("flurry-full"),
                                  call.string(""), call.string("")));
    EXPECT_TRUE(call.instanceVoid(full.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("AdMob")));
    EXPECT_TRUE(call.instanceVoid(full.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("Flurry")));
    // Showing and removing bring no report of their own, so they appear only in the log.
    EXPECT_TRUE(call.instanceVoid(full.get(), "handShowFullAd", "()V"));
    EXPECT_TRUE(call.instanceVoid(full.get(), "handRemoveAdVideo", "()V"));

    constexpr const char* kFacebook = "com/quorvanel/facebook/QVNFacebook";
    // The host takes one method for all three requests and tells them apart by this number.
    jint login = 1, logout = 2, post = 3;
    EXPECT_TRUE(call.staticVoid(kFacebook, "sendJNIMessae", "(I)V", login));
    // The constructor takes five strings, in the order title, caption, description, link and
    // picture.
    jobject recipe = call.construct("com/quorvanel/facebook/QVNRecipeApp",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/"
                                    "lang/String;)V",
                                    call.string("Harbor"), call.string("caption"), call.string("description"),
                                    call.string("https://example.org/"), call.string("https://example.org/p.png"));
    ASSERT_NE(recipe, nullptr);
    // Has to come before the post, which carries no text itself: the "Harbor" in the answer is
    // taken from this object.
    EXPECT_TRUE(call.staticVoid(kFacebook, "setRecipeApp", "(Lcom/quorvanel/facebook/QVNRecipeApp;)V", recipe));
    EXPECT_TRUE(call.staticVoid(kFacebook, "sendJNIMessae", "(I)V", post));
    // Logging out is not answered, so the list of reports goes straight from the post to the
    // video.
    EXPECT_TRUE(call.staticVoid(kFacebook, "sendJNIMessae", "(I)V", logout));
    EXPECT_TRUE(call.staticVoid("com/quorvanel/youtube/QVNYouTubeActivity", "playVideoMessage", "(Ljava/lang/String;)V",
                                call.string("abc_DEF-123")));
    // An id with characters like these is refused by the host, which is why "played" is expected
    // only once.
    EXPECT_TRUE(call.staticVoid("com/quorvanel/youtube/QVNYouTubeActivity", "playVideoMessage", "(Ljava/lang/String;)V",
                                call.string("../x?y")));
    QVNJNIHelper::closeGame();

    // Thirteen answers: two for each of the four banner and video loads with their displays, one
    // for each full-screen load, then the login, the post and the video.
    const std::vector<std::string> answers = {
        "AdMob banner 3",  "AdMob height 100", "Flurry banner 3",     "Flurry height 100",
        "Flurry reward 3", "Flurry paid 0",    "AdColony reward 3",   "AdColony paid 25",
        "AdMob full 3",    "Flurry full 3",    "login 1 0 logged in", "post 1 posted Harbor",
        "played"};
    // The answers come from another thread, so the queue is drained again and again until enough
    // of them have arrived. The full comparison follows, since this only counts.
    EXPECT_TRUE(drainUntil([&] { return heard.reports.size() >= answers.size(); }));
    // One thread answers, in the order asked.
    EXPECT_EQ(heard.reports, answers);

    std::string log = takeHostLog();
    // Lines the host must have written, each showing its arguments as Java received them. The bad
    // byte of the share text appears here as EF BF BD.
    const char* calls[] = {
        "host: QVNInterfaceGame.openURL(\"https://example.org/a?b=c\")",
        "host: QVNInterfaceGame.openURL(\"file:///etc/passwd\")",
        "host: not opening file:///etc/passwd",
        "host: QVNInterfaceGame.share(\"t\xF0\x9F\x8E\x88\", \"bad \xEF\xBF\xBD byte\", \"\", "
        "\"https://example.org/\")",
        "host: QVNInterfaceGame.updateAdsActivate(true, false, true)",
        "host: QVNBannerWrapper.shareInstanceToJni()",
        "host: QVNVideoWrapper.shareInstanceToJni()",
        "host: QVNFullScreenAdWrapper.shareInstanceToJni()",
        "host: QVNBannerWrapper.handInitAdMob(\"admob-app\", \"\", \"\")",
        "host: QVNBannerWrapper.handInitFlurry(\"flurry-app\", \"space\", \"\")",
        "host: QVNBannerWrapper.handStartLoad(true, \"AdMob\")",
        "host: QVNBannerWrapper.handSetVisibility(true)",
        "host: QVNBannerWrapper.handRemoveAd()",
        "host: QVNVideoWrapper.handInitKeysAdColony(\"colony-app\", \"zone\", \"\")",
        "host: QVNVideoWrapper.handInitKeysFlurry(\"flurry-app\", \"reward\", \"\")",
        "host: QVNVideoWrapper.handStartLoad(true, \"Flurry\")",
        "host: QVNVideoWrapper.handDisplayVideo(true)",
        "host: QVNVideoWrapper.handRemoveAdVideo()",
        "host: QVNFullScreenAdWrapper.handInitKeysAdMob(\"admob-full\", \"\", \"\")",
        "host: QVNFullScreenAdWrapper.handInitKeysFlurry(\"flurry-full\", \"\", \"\")",
        "host: QVNFullScreenAdWrapper.handStartLoad(true, \"Flurry\")",
        "host: QVNFullScreenAdWrapper.handShowFullAd()",
        "host: QVNFullScreenAdWrapper.handRemoveAdVideo()",
        "host: QVNFacebook.sendJNIMessae(1)",
        "host: QVNRecipeApp.<init>(\"Harbor\", \"caption\", \"description\", \"https://example.org/\", "
        "\"https://example.org/p.png\")",
        "host: QVNFacebook.setRecipeApp(\"Harbor\")",
        "host: QVNFacebook.sendJNIMessae(3)",
        "host: QVNFacebook.sendJNIMessae(2)",
        "host: QVNYouTubeActivity.playVideoMessage(\"abc_DEF-123\")",
        "host: not playing a video of id ../x?y",
        "host: QVNInterfaceGame.closeGame()",
    };
    // Each line is searched for by itself, so this proves that a call was made, but not in which
    // order or how often.
    for (const char* line : calls) EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(BridgeWireTest, StandInsCanFailOrStaySilent) {
    LocalFrame frame(env(), 64);
    jobject activity = newActivity("quiet");
    callStaticVoid(kLife, "nativeOnActivityCreated", kObjects, activity, nullptr);
    Heard heard;
    heard.install();
    platform::JavaCall call;
    platform::GlobalRef banner(call.env(), call.staticObject("com/quorvanel/ads/QVNBannerWrapper", "shareInstanceToJni",
                                                             "()Lcom/quorvanel/ads/QVNBannerWrapper;"));
    platform::GlobalRef video(call.env(), call.staticObject("com/quorvanel/ads/QVNVideoWrapper", "shareInstanceToJni",
                                                            "()Lcom/quorvanel/ads/QVNVideoWrapper;"));
    jboolean test = JNI_FALSE, on = JNI_TRUE;
    jint login = 1;
    constexpr const char* kFacebook = "com/quorvanel/facebook/QVNFacebook";

    // A property counts for the requests made after it, so the modes can be switched midway
    // without making the wrappers anew.
    setProperty("windleharbor.fake.ads", "silent");
    setProperty("windleharbor.fake.facebook", "silent");
    // AdMob is asked only while silent and Flurry only while failing, so an AdMob report in the
    // list would give away a silent request that was answered after all.
    call.instanceVoid(banner.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("AdMob"));
    call.instanceVoid(video.get(), "handDisplayVideo", "(Z)V", on);
    call.staticVoid(kFacebook, "sendJNIMessae", "(I)V", login);

    setProperty("windleharbor.fake.ads", "fail");
    setProperty("windleharbor.fake.facebook", "fail");
    call.instanceVoid(banner.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("Flurry"));
    call.instanceVoid(video.get(), "handStartLoad", "(ZLjava/lang/String;)V", test, call.string("AdColony"));
    // A display after a failed load pays nothing and reports nothing: the AdColony failure is
    // followed directly by the login.
    call.instanceVoid(video.get(), "handDisplayVideo", "(Z)V", on);
    call.staticVoid(kFacebook, "sendJNIMessae", "(I)V", login);

    // The answers come in the order asked, so once the last has come the silent ones never will.
    const std::vector<std::string> answers = {"Flurry banner 4", "AdColony reward 4", "login 0 1 login failed"};
    // A failed load reports 4 where a successful one reports 3, and a failed login reports a
    // closed session with code 1. The login was asked last, so its answer is the one that ends the
    // wait.
    EXPECT_TRUE(drainUntil([&] { return heard.reports.size() >= answers.size(); }));
    EXPECT_EQ(heard.reports, answers);
}

}  // namespace
