#pragma once
// A value or the reason there is none, for checked operations on outside data.
#include <optional>
#include <string>
#include <utility>

namespace tarvex {

template <class T>
class Result {
public:
    Result(T v) : value_(std::move(v)) {}
    static Result failure(std::string why) {
        Result r;
        r.error_ = std::move(why);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

/// Success or the reason of a failure.
struct Status {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static Status success() { return {}; }
    static Status failure(std::string why) { return {why.empty() ? std::string("failed") : std::move(why)}; }
};

}  // namespace tarvex
