/*
 * Prepares the SDK with the Java VM, then hands the manager two callbacks that put the SDK's
 * operation and status into the facade's terms and drop the result when no facade is live.
 */
#include "platform/android/QVNGameCenterAndroid.h"

#include "platform/android/GameServicesSdk.h"
#include "platform/android/QVNGameCenter.h"
#include "platform/android/QVNJNIHelper.h"
#include "platform/android/QVNStateMangerGameCenter.h"

using platform::games::AuthOperation;
using platform::games::AuthStatus;

void QVNGameCenterAndroid::initGameCenter() {
    initGameCenter(QVNJNIHelper::getJavaVM(), QVNJNIHelper::getActivity());
}

void QVNGameCenterAndroid::initGameCenter(JavaVM* vm, jobject activity) {
    // The VM goes in before InitServices() below builds the services object from the activity.
    platform::games::AndroidSupport::initialize(vm);
    platform::games::PlatformConfiguration configuration{.activity = activity};
    // Both run on the SDK's thread, which ends before the facade does.
    auto started = [](AuthOperation) {
        if (QVNGameCenter* facade = QVNGameCenter::existingInstance()) facade->onAuthActionStarted();
    };
    auto finished = [](AuthOperation operation, AuthStatus status) {
        QVNGameCenter* facade = QVNGameCenter::existingInstance();
        if (!facade) return;
        // Any operation other than SignIn is reported as a sign-out: SignOut with
        // ErrorNotAuthorized reaches the facade as TYPE_SIGN_OUT and true.
        bool signIn = operation == AuthOperation::SignIn;
        // A sign-out has worked when the player is no longer authorised.
        bool success = signIn ? platform::games::isSuccess(status) : status == AuthStatus::ErrorNotAuthorized;
        facade->onAuthActionFinished(signIn ? QVNGameCenter::TYPE_SIGN_IN : QVNGameCenter::TYPE_SIGN_OUT, success);
    };
    QVNStateMangerGameCenter::GetInstance()->InitServices(configuration, started, finished);
}
