#pragma once
// The outcome of anything that can fail on outside data (loading, opening, decoding, writing):
// success or one sentence saying what was wrong. Header only, so every engine module uses it,
// the lowest ones (files, window, nrbf) included.
#include <optional>
#include <string>
#include <utility>

namespace tarvex {

/// Success, or the reason of a failure.
class Status {
public:
    Status() = default;
    static Status success() { return {}; }
    /// A failure; an empty reason reads as "failed".
    static Status failure(std::string why) {
        Status s;
        s.failed_ = true;
        s.error_ = why.empty() ? std::string("failed") : std::move(why);
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    /// The reason of the failure; empty on success.
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

/// A value, or the reason why there is none.
template <class T>
class Result {
public:
    Result(T v) : value_(std::move(v)) {}  // NOLINT: implicit on purpose
    /// A failure carried over from a Status (a successful one reads as "no value").
    Result(const Status& failure) : error_(failure.ok() ? std::string("no value") : failure.error()) {}  // NOLINT
    static Result failure(std::string why) { return Result(Status::failure(std::move(why))); }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The value; only valid when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    /// The reason of the failure; empty on success.
    const std::string& error() const { return error_; }
    /// The failure as a Status (success when there is a value).
    Status status() const { return ok() ? Status::success() : Status::failure(error_); }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace tarvex
