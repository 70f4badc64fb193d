#pragma once

#include "platform/HistoryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tav::test {

// A fresh private folder under TMPDIR (or /tmp) for one test, removed with
// everything in it when the test is done. The current directory is put back
// as well, for tests that work inside the folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "tav")
        : m_started(std::filesystem::current_path())
    {
        // In TMPDIR when it is set, as mktemp does.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_started, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder, marked as a history folder (see checkHistoryFolder).
    std::string markedForHistories() const
    {
        std::ofstream(m_path / HistoryMarkFile) << "";
        return m_path.string();
    }
    std::string path(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_started;
    std::filesystem::path m_path;
};

} // namespace tav::test
