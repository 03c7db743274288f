// EventValue: the payload of a named event — nothing, a bool, an int, a float or a string.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace engine {

class EventValue {
public:
    EventValue() = default;
    EventValue(bool v) : value_(v) {}
    EventValue(int v) : value_(v) {}
    EventValue(float v) : value_(v) {}
    // Lets a plain 0.5 literal through; values are stored as float like all engine math.
    EventValue(double v) : value_(static_cast<float>(v)) {}
    EventValue(std::string v) : value_(std::move(v)) {}
    EventValue(std::string_view v) : value_(std::string(v)) {}
    // Without this a string literal would quietly become a bool.
    EventValue(const char* v) : value_(std::string(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value_);
    }
    // The held value if it has type T, else nullptr.
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&value_);
    }

    // For logs and diagnostics: "none", "true", "3", "0.5", or the string itself.
    std::string ToString() const;

    bool operator==(const EventValue&) const = default;

private:
    std::variant<std::monostate, bool, int, float, std::string> value_;
};

}  // namespace engine
