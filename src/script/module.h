#pragma once

// Registration of native classes and functions into script modules. A binding reads as a list of what scripts may
// touch; the runtime checks and converts arguments, picks overloads and turns exceptions into script errors:
//
//     module.Class<ByteBuffer>("ByteBuffer")
//         .Constructor<>()
//         .Constructor<ByteString>()
//         .Method("ReadShort", &ByteBuffer::ReadShort)
//         .Field("iServerDataLength", &ByteBuffer::iServerDataLength);
//
// Overloads (several members of one name) are chosen by argument count, then by argument types, in the order they
// were added. A derived class, declared as Class<Derived, Base>, reaches its bases' members, and a base-typed
// argument accepts a derived object.
#include "script/call_context.h"
#include "script/class_info.h"
#include "script/convert.h"
#include "script/lua_type_name.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kv::script {

/// An overload's arguments and result in Lua terms ("number", "string?", "{integer}"), self left out; the result
/// is empty when there is none.
struct SignatureText {
    std::vector<std::string> arguments;
    std::string result;
};

namespace detail {

/// One overload of a bound member.
class Callable {
public:
    virtual ~Callable() = default;
    /// Converts the arguments, calls, pushes the results and returns their number.
    virtual int Call(CallContext& ctx) const = 0;
    /// Whether the arguments fit this overload's types.
    virtual bool Accepts(const CallContext& ctx) const = 0;
    /// The types of the arguments and the result, for the script reference.
    virtual SignatureText Describe() const = 0;
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number
    bool method = false;
    std::string doc;  // one line on what it does, for the script reference
};

/// Registered classes are those the primary Converter handles.
template <class T>
concept RegisteredClass = std::is_class_v<T> && requires {
    typename Converter<T>::Primary;
};

/// How one parameter is read: an instance of a registered class taken by reference stays where it is; everything
/// else is converted into storage of its own for the length of the call.
template <class P>
struct ParamOf {
    using Raw = std::remove_cvref_t<P>;
    static constexpr bool kByReference = std::is_reference_v<P> && RegisteredClass<Raw>;
    using Storage = std::conditional_t<kByReference, Raw*, Raw>;
    static constexpr bool kOptional = requires { Converter<Raw>::kOptional; }
    || std::is_same_v<Raw, VarArgs>;

    static bool Accepts(const CallContext& ctx, int index) {
        if constexpr (kByReference)
            return ctx.IsInstance(index, TypeIdOf<Raw>());
        else
            return Converter<Raw>::Accepts(ctx, index);
    }
    static Storage Get(const CallContext& ctx, int index) {
        if constexpr (kByReference)
            return static_cast<Raw*>(ctx.ToInstance(index, TypeIdOf<Raw>(), false));
        else
            return Converter<Raw>::Get(ctx, index);
    }
    static decltype(auto) Pass(Storage& stored) {
        if constexpr (kByReference)
            return static_cast<P>(*stored);
        else if constexpr (std::is_lvalue_reference_v<P>)
            return static_cast<P>(stored);
        else
            return std::move(stored);
    }
};

template <class R>
void PushResult(const CallContext& ctx, R&& result) {
    using Raw = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && RegisteredClass<Raw>) {
        static_assert(kIsEngineObject<Raw>, "return records as shared_ptr or by value");
        ctx.PushObject(const_cast<Raw*>(&result), TypeIdOf<Raw>());
    } else if constexpr (std::is_same_v<Raw, ByteString> || std::is_same_v<Raw, std::string>) {
        Converter<Raw>::Push(ctx, result);
    } else {
        Converter<Raw>::Push(ctx, std::forward<R>(result));
    }
}

/// A callable with the parameters A... and result R: a function, a lambda, or a member adapted to take self first.
template <class F, class R, class... A>
class FunctionCallable final : public Callable {
public:
    FunctionCallable(F function, bool isMethod) : m_function(std::move(function)) {
        method = isMethod;
        constexpr bool optional[] = {ParamOf<A>::kOptional..., false};
        int required = 0;
        for (int i = 0; i < static_cast<int>(sizeof...(A)); ++i)
            if (!optional[i]) required = i + 1;
        minArgs = required;
        maxArgs = (std::is_same_v<std::remove_cvref_t<A>, VarArgs> || ...) ? -1 : static_cast<int>(sizeof...(A));
    }

    int Call(CallContext& ctx) const override { return Invoke(ctx, std::index_sequence_for<A...>{}); }
    bool Accepts(const CallContext& ctx) const override { return AcceptsAll(ctx, std::index_sequence_for<A...>{}); }
    SignatureText Describe() const override {
        SignatureText text{{LuaTypeName<A>()...}, LuaTypeName<R>()};
        if (method && !text.arguments.empty()) text.arguments.erase(text.arguments.begin());
        return text;
    }

private:
    template <size_t... I>
    int Invoke(CallContext& ctx, std::index_sequence<I...>) const {
        std::tuple<typename ParamOf<A>::Storage...> args{ParamOf<A>::Get(ctx, static_cast<int>(I) + 1)...};
        if constexpr (std::is_void_v<R>) {
            std::invoke(m_function, ParamOf<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            PushResult<R>(ctx, std::invoke(m_function, ParamOf<A>::Pass(std::get<I>(args))...));
            return 1;
        }
    }
    template <size_t... I>
    bool AcceptsAll(const CallContext& ctx, std::index_sequence<I...>) const {
        return (ParamOf<A>::Accepts(ctx, static_cast<int>(I) + 1) && ...);
    }

    F m_function;
};

/// The result and parameter types of anything callable.
template <class F>
struct Signature : Signature<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (*)(A...)> {};

template <class F, class R, class Tuple>
struct CallableFor;
template <class F, class R, class... A>
struct CallableFor<F, R, std::tuple<A...>> {
    using Type = FunctionCallable<F, R, A...>;
};

template <class F>
std::unique_ptr<Callable> MakeCallable(F function, bool isMethod) {
    using Sig = Signature<std::decay_t<F>>;
    using Type = typename CallableFor<std::decay_t<F>, typename Sig::Result, typename Sig::Args>::Type;
    return std::make_unique<Type>(std::move(function), isMethod);
}

template <class T, class C, class R, class... A>
auto AdaptMemberPointer(R (C::*m)(A...)) {
    return [m](T& self, A... args) -> R { return (self.*m)(std::forward<A>(args)...); };
}
template <class T, class C, class R, class... A>
auto AdaptMemberPointer(R (C::*m)(A...) const) {
    return [m](const T& self, A... args) -> R { return (self.*m)(std::forward<A>(args)...); };
}
template <class T, class C, class R, class... A>
auto AdaptMemberPointer(R (C::*m)(A...) noexcept) {
    return [m](T& self, A... args) -> R { return (self.*m)(std::forward<A>(args)...); };
}
template <class T, class C, class R, class... A>
auto AdaptMemberPointer(R (C::*m)(A...) const noexcept) {
    return [m](const T& self, A... args) -> R { return (self.*m)(std::forward<A>(args)...); };
}

/// A member function of T (or of a base of T) as a callable taking self first; other callables stay as they are.
template <class T, class F>
auto AdaptMember(F function) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return AdaptMemberPointer<T>(function);
    } else {
        return function;
    }
}
/// The runtime's side of registration.
struct Registrar {
    static ClassInfo& AddClass(StateCore& core, const std::string& modulePath, ClassInfo info);
    static void AddFunction(StateCore& core, const std::string& modulePath, const std::string& name,
                            std::unique_ptr<Callable> callable);
    enum class Slot { Member, Getter, Setter, StaticGetter, StaticSetter };
    static void AddMember(StateCore& core, ClassInfo& cls, Slot slot, const std::string& name,
                          std::unique_ptr<Callable> callable);
    static void SetValue(StateCore& core, const std::string& modulePath, const std::string& name, const Value& value);
    static const ClassInfo* Find(const StateCore& core, int typeId);
    /// Documents the member added last, for the script reference.
    static void DocumentLast(StateCore& core, std::string doc);
    static void DocumentModule(StateCore& core, const std::string& modulePath, std::string doc);
};

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    using Slot = detail::Registrar::Slot;

    ClassBuilder(StateCore& core, ClassInfo& cls) : m_core(core), m_class(cls) {}

    /// A constructor of a shared record, exposed as New.
    template <class... A>
    ClassBuilder& Constructor() {
        static_assert(!detail::kIsEngineObject<T>, "engine objects are made by the engine; bind a factory as New");
        return StaticMethod("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }
    /// A member function of T (or of a base), or any callable taking T& (or const T&) first.
    template <class F>
    ClassBuilder& Method(const std::string& name, F function) {
        return Add(Slot::Member, name, detail::AdaptMember<T>(function), true);
    }
    template <class F>
    ClassBuilder& StaticMethod(const std::string& name, F function) {
        return Add(Slot::Member, name, std::move(function), false);
    }
    /// A data member, readable and writable.
    template <class M, class C>
    ClassBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        Add(
            Slot::Getter, name, [member](const T& self) -> M { return self.*member; }, true);
        if constexpr (!std::is_const_v<M>)
            Add(
                Slot::Setter, name, [member](T& self, M value) { self.*member = std::move(value); }, true);
        return *this;
    }
    /// A getter (member function or callable taking const T&) and an optional setter (member function or callable
    /// taking T& and the value).
    template <class G>
    ClassBuilder& Property(const std::string& name, G getter) {
        return Add(Slot::Getter, name, detail::AdaptMember<T>(getter), true);
    }
    template <class G, class S>
    ClassBuilder& Property(const std::string& name, G getter, S setter) {
        Add(Slot::Getter, name, detail::AdaptMember<T>(getter), true);
        return Add(Slot::Setter, name, detail::AdaptMember<T>(setter), true);
    }
    /// A value of the class itself, read (and written) through the class table: `Engine.Time.deltaTime`.
    template <class G>
    ClassBuilder& StaticProperty(const std::string& name, G getter) {
        return Add(Slot::StaticGetter, name, std::move(getter), false);
    }
    template <class G, class S>
    ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
        Add(Slot::StaticGetter, name, std::move(getter), false);
        return Add(Slot::StaticSetter, name, std::move(setter), false);
    }
    template <class V>
    ClassBuilder& StaticField(const std::string& name, V* variable) {
        return StaticProperty(
            name, [variable]() -> V { return *variable; }, [variable](V value) { *variable = std::move(value); });
    }
    /// One line on what the member added last does, or on the class itself before any member; the script reference
    /// shows it.
    ClassBuilder& Doc(std::string text) {
        if (m_hasMember)
            detail::Registrar::DocumentLast(m_core, std::move(text));
        else
            m_class.doc = std::move(text);
        return *this;
    }
    /// The text form scripts see with tostring.
    ClassBuilder& ToString(std::function<std::string(const T&)> form) {
        m_class.toString = [form = std::move(form)](const void* self) { return form(*static_cast<const T*>(self)); };
        return *this;
    }

    const ClassInfo& info() const { return m_class; }

private:
    template <class F>
    ClassBuilder& Add(Slot slot, const std::string& name, F function, bool isMethod) {
        detail::Registrar::AddMember(m_core, m_class, slot, name, detail::MakeCallable(std::move(function), isMethod));
        m_hasMember = true;
        return *this;
    }

    StateCore& m_core;
    ClassInfo& m_class;
    bool m_hasMember = false;
};

/// A table of the script state reached by a dotted path ("" is the global table); made on first use.
class Module {
public:
    Module(StateCore& core, std::string path) : m_core(&core), m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    Module Sub(std::string_view name) const {
        return Module(*m_core, m_path.empty() ? std::string(name) : m_path + "." + std::string(name));
    }

    /// Registers class T, deriving from the already registered Bases, as a table of this module.
    template <class T, class... Bases>
    ClassBuilder<T> Class(std::string name) {
        static_assert((std::is_base_of_v<Bases, T> && ...), "a declared base must be a base class");
        ClassInfo info;
        info.name = std::move(name);
        info.fullName = m_path.empty() ? info.name : m_path + "." + info.name;
        info.type = typeid(T);
        info.typeId = detail::TypeIdOf<T>();
        info.engineObject = detail::kIsEngineObject<T>;
        (info.bases.push_back({detail::Registrar::Find(*m_core, detail::TypeIdOf<Bases>()),
                               [](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }}),
         ...);
        // Every engine class derives from Object at least, so that the most derived class of an object is found.
        if constexpr (detail::kIsEngineObject<T> && sizeof...(Bases) == 0 && !std::is_same_v<T, engine::Object>)
            info.bases.push_back({detail::Registrar::Find(*m_core, detail::TypeIdOf<engine::Object>()),
                                  [](void* p) -> void* { return static_cast<engine::Object*>(static_cast<T*>(p)); }});
        if constexpr (detail::kIsEngineObject<T>) {
            info.isInstance = [](engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; };
            info.fromObject = [](engine::Object* o) -> void* { return static_cast<T*>(o); };
        } else if constexpr (std::equality_comparable<T>) {
            info.equals = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
        }
        return ClassBuilder<T>(*m_core, detail::Registrar::AddClass(*m_core, m_path, std::move(info)));
    }

    /// A free function of this module; several of one name are overloads.
    template <class F>
    Module& Function(const std::string& name, F function) {
        detail::Registrar::AddFunction(*m_core, m_path, name, detail::MakeCallable(std::move(function), false));
        m_hasFunction = true;
        return *this;
    }
    /// One line on what the function added last through this module does, or on the module's table itself before
    /// any; the script reference shows it.
    Module& Doc(std::string text) {
        if (m_hasFunction)
            detail::Registrar::DocumentLast(*m_core, std::move(text));
        else
            detail::Registrar::DocumentModule(*m_core, m_path, std::move(text));
        return *this;
    }
    /// A plain value of this module.
    Module& Set(const std::string& name, const Value& value) {
        detail::Registrar::SetValue(*m_core, m_path, name, value);
        return *this;
    }

private:
    StateCore* m_core;
    std::string m_path;
    bool m_hasFunction = false;
};

}  // namespace kv::script
