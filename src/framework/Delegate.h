#pragma once
// A comparable callback. Listener lists, simple timers and tick lists find a callback again by
// equality, so a callback must know its target: an object plus a member function, a free
// function, or a callable object whose identity is its shared state (copies compare equal,
// two separately made callables never do).
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quillon {

template <class Sig> class Delegate;

template <class R, class... A> class Delegate<R(A...)> {
public:
    using FreeFn = R (*)(A...);

    Delegate() = default;
    // A free (or static member) function.
    Delegate(FreeFn fn) : fn_(fn) {}

    // Object + member function; the method is a template argument so that the call is a plain
    // indirect call and the identity is (object, method).
    template <auto Method, class C> static Delegate Bind(C* obj) {
        Delegate d;
        d.obj_ = const_cast<void*>(static_cast<const void*>(obj));
        d.stub_ = &MemberStub<Method, C>;
        return d;
    }

    // Any other callable; each call of From makes a new identity.
    template <class F> static Delegate From(F&& f) {
        using Fn = std::decay_t<F>;
        auto state = std::make_shared<Fn>(std::forward<F>(f));
        Delegate d;
        d.obj_ = state.get();
        d.stub_ = &CallableStub<Fn>;
        d.state_ = std::move(state);
        return d;
    }

    explicit operator bool() const noexcept { return fn_ != nullptr || stub_ != nullptr; }

    R operator()(A... args) const {
        if (fn_) return fn_(std::forward<A>(args)...);
        if (!stub_) throw std::bad_function_call();
        return stub_(obj_, std::forward<A>(args)...);
    }

    // The object the callback is bound to (nullptr for free functions).
    void* Target() const noexcept { return obj_; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.fn_ == b.fn_ && a.obj_ == b.obj_ && a.stub_ == b.stub_;
    }

private:
    using Stub = R (*)(void*, A...);

    template <auto Method, class C> static R MemberStub(void* obj, A... args) {
        return (static_cast<C*>(obj)->*Method)(std::forward<A>(args)...);
    }
    template <class Fn> static R CallableStub(void* obj, A... args) {
        return (*static_cast<Fn*>(obj))(std::forward<A>(args)...);
    }

    FreeFn fn_ = nullptr;
    void* obj_ = nullptr;
    Stub stub_ = nullptr;
    std::shared_ptr<void> state_;
};

namespace detail {
template <class M> struct MemberSig;
template <class R, class C, class... A> struct MemberSig<R (C::*)(A...)> { using Type = R(A...); };
template <class R, class C, class... A> struct MemberSig<R (C::*)(A...) const> { using Type = R(A...); };
} // namespace detail

// MakeDelegate<&Foo::OnMsg>(this): the delegate type follows from the method.
template <auto Method, class C> auto MakeDelegate(C* obj) {
    using Sig = typename detail::MemberSig<decltype(Method)>::Type;
    return Delegate<Sig>::template Bind<Method>(obj);
}

} // namespace Quillon
