/*
 * Builds a tree of exception types on std::runtime_error, so a handler can catch one kind, a
 * family such as the argument or arithmetic errors, or everything through Exception. The message
 * is composed at construction and read back with what().
 */
#pragma once
// The error kinds the framework raises. Each carries the message the platform would give; the
// argument errors also carry the parameter name, as callers and tests read it.
#include <stdexcept>
#include <string>

namespace Quillon {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArgumentException : public Exception {
public:
    // The base is initialised before paramName_, so the name is still intact when the message is
    // built and is moved only afterwards. "Bad value" with "count" reads "Bad value (Parameter
    // 'count')"; an empty name leaves the message as given.
    ArgumentException(const std::string& message, std::string paramName = {})
        : Exception(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    // The name comes first here, the reverse of ArgumentException. Both are strings, so swapped
    // arguments still compile.
    explicit ArgumentNullException(std::string paramName,
                                   const std::string& message = "Value cannot be null.")
        : ArgumentException(message, std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName,
        const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

class ArithmeticException : public Exception {
public:
    using Exception::Exception;
};

class DivideByZeroException : public ArithmeticException {
public:
    explicit DivideByZeroException(const std::string& message = "Attempted to divide by zero.")
        : ArithmeticException(message) {}
};

// BaseVO::ReadNumber throws this for a configuration number that its field cannot hold.
class OverflowException : public ArithmeticException {
public:
    explicit OverflowException(const std::string& message = "Arithmetic operation resulted in an overflow.")
        : ArithmeticException(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.")
        : Exception(message) {}
};

class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message = "Input string was not in a correct format.")
        : Exception(message) {}
};

// Not an ArgumentException, so a handler for argument errors misses it, unlike
// ArgumentOutOfRangeException.
class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(
        const std::string& message = "Index was outside the bounds of the array.")
        : Exception(message) {}
};

// The inherited constructors have no default text, so the thrower must supply a message.
class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

} // namespace Quillon
