#include "platform/android/HostReports.h"

namespace platform {

HostReportHandlers& hostReports() {
    static HostReportHandlers handlers;
    return handlers;
}

}  // namespace platform
