#include "qt/CupsJobs.h"

#include <QString>

#ifdef TAV_HAVE_CUPS
#include <cups/cups.h>

#include <algorithm>
#endif

namespace tav {

#ifdef TAV_HAVE_CUPS

int newestCupsJob(const QString& printer)
{
    // A destination may name an instance ("queue/instance"); jobs belong to the queue.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    if (count > 0)
        cupsFreeJobs(count, jobs);
    return newest;
}

#else

int newestCupsJob(const QString&)
{
    return 0;
}

#endif

} // namespace tav
