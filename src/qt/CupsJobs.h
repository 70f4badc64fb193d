#pragma once

class QString;

namespace tav {

// The id of the newest job this user has on a CUPS queue, whatever its state;
// 0 when CUPS cannot tell (no scheduler, no such job, or a build without
// CUPS). Printing through Qt gives no job id, so the id of a job just sent is
// the newest one after it that was not there before it.
int newestCupsJob(const QString& printer);

} // namespace tav
