#pragma once
// What the ad networks report, applied on the render thread: statuses and banner heights go to their network,
// a loaded video promotes the queue's front, and every payout goes to the shop as one notification with its own
// amount.
namespace platform {

// Fills the ad rows of the host-report table. Render thread.
void installAdReports();

}  // namespace platform
