#pragma once

#include <string>

namespace tav::test {

// A file of sheets: the header and rows of people 100000000 on, named
// "NAME n"; every refusedEvery-th row from the first holds an answer of 7.
inline std::string sheets(int rows, int refusedEvery = 0)
{
    std::string csv = "id,name,job";
    for (int item = 1; item <= 40; ++item)
        csv += "," + std::to_string(item);
    csv += "\r\n";
    for (int n = 0; n < rows; ++n) {
        const bool refused = refusedEvery > 0 && n % refusedEvery == 0;
        csv += std::to_string(100000000 + n) + ",NAME " + std::to_string(n) + ",JOB";
        for (char answer : std::string("3313252341433224444215115233433122242132"))
            csv += std::string(",") + (refused ? '7' : answer);
        csv += "\r\n";
    }
    return csv;
}

} // namespace tav::test
