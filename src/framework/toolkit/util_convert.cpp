/*
 * Turns script scalars into native numbers by visiting the variant, and draws random numbers from
 * a service of the current engine. Int and Long share WholeNumber, which rounds, checks the range
 * of the target type and raises an Error on failure. Float takes its own route: a double from the
 * visitor, narrowed to float, then rounded to two decimals.
 */
#include "framework/toolkit/util_convert.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace kv::Util {
namespace {

/// Rounds to the nearest whole number, halves to even (the default rounding mode).
double RoundHalfEven(double value) { return std::nearbyint(value); }

template <class T>
T WholeNumber(const ScriptScalar& value) {
    // NaN and the infinities fail here, before a cast to T that would be undefined for them.
    auto inRange = [](double number) {
        return std::isfinite(number) && number >= static_cast<double>(std::numeric_limits<T>::min()) &&
               number <= static_cast<double>(std::numeric_limits<T>::max());
    };
    struct Visitor {
        decltype(inRange)& fits;
        T operator()(std::monostate) const { return 0; }
        T operator()(bool b) const { return b ? 1 : 0; }
        T operator()(int64_t i) const {
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
                throw Error("{} is too large for a whole number", i);
            return static_cast<T>(i);
        }
        T operator()(double d) const {
            // The range is tested after rounding: for int32_t, 2147483647.4 passes as 2147483647,
            // while 2147483647.5 goes to the even 2147483648 and raises.
            double rounded = RoundHalfEven(d);
            if (!fits(rounded)) throw Error("{} is too large for a whole number", d);
            return static_cast<T>(rounded);
        }
        T operator()(const std::string& s) const {
            auto parsed = text::ParseInt(s);
            if (!parsed) throw Error("\"{}\" is not a whole number", s);
            // The parsed number goes through the visitor again, so texts get the same range check
            // as numbers.
            return (*this)(*parsed);
        }
    };
    return std::visit(Visitor{inRange}, value);
}

}  // namespace

int32_t Int(const ScriptScalar& value) { return WholeNumber<int32_t>(value); }

int64_t Long(const ScriptScalar& value) { return WholeNumber<int64_t>(value); }

float Float(const ScriptScalar& value) {
    struct Visitor {
        double operator()(std::monostate) const { return 0; }
        double operator()(bool b) const { return b ? 1 : 0; }
        double operator()(int64_t i) const { return static_cast<double>(i); }
        double operator()(double d) const { return d; }
        double operator()(const std::string& s) const {
            auto parsed = text::ParseNumber(s);
            if (!parsed) throw Error("\"{}\" is not a number", s);
            return *parsed;
        }
    };
    // The value becomes a float first, so 1.005 (stored a little below) rounds to 1 and 2.345 to 2.35.
    double single = static_cast<float>(std::visit(Visitor{}, value));
    // The product is formed in double, which keeps halves exact: 0.125 becomes 12.5, then 12, and
    // returns 0.12.
    return static_cast<float>(RoundHalfEven(single * 100) / 100);
}

// Both draw from the engine's random source, so that runs on the fixed step repeat.
int Random(int min, int max) { return engine::Engine::Current().Service<engine::Random>().Range(min, max); }

float Random(float min, float max) { return engine::Engine::Current().Service<engine::Random>().Range(min, max); }

}  // namespace kv::Util
