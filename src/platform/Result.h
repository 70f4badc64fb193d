#pragma once

#include <string>
#include <utility>

namespace tav {

// Outcome of a core operation that can fail: ok, or an error text for the form
// that asked to turn into one of its messages.
class [[nodiscard]] Result {
public:
    static Result success() { return Result {}; }
    static Result failure(std::string error) { return Result {std::move(error)}; }

    bool ok() const { return m_error.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    Result() = default;
    explicit Result(std::string error)
        : m_error(error.empty() ? std::string("unknown error") : std::move(error))
    {
    }

    std::string m_error;
};

} // namespace tav
