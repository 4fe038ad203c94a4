#pragma once
// The native API object the game calls by method name. Methods are C++ functions registered by
// name; the object itself is registered under the class name the channel looks up, and its
// class's static instance is what a lookup returns. Calls run on the main thread.
#include "platform/NativeValue.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Platform {

// A class or method the caller named is not there: the platform's own error, not guarded.
class NativeMethodError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeApi {
public:
    using Method = std::function<NativeValue(const NativeArgs&)>;

    // The class's static instance: the API object a class lookup yields.
    static NativeApi& Instance();
    // Drops the static instance and every class registration (restart, tests).
    static void ResetInstance();

    static void RegisterClass(const std::string& className, NativeApi& instance);
    static void UnregisterClass(const std::string& className);
    // The static instance registered under className; throws NativeMethodError when none is.
    static NativeApi& FindClass(const std::string& className);

    // Registers or replaces a method.
    void Register(const std::string& name, Method method);
    bool Has(const std::string& name) const;
    // Throws NativeMethodError when no such method is registered; the method's own errors pass.
    NativeValue Call(const std::string& name, const NativeArgs& args = {}) const;

private:
    std::unordered_map<std::string, Method> methods_;
};

} // namespace Platform
