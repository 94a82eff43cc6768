/*
 * Keeps a tagged union in which type_ says which member of data_ is live. For strings, lists and
 * maps the value is the sole owner of the heap object behind the pointer: construction and copying
 * allocate, moves hand the pointer over and leave the source null, and reset() does the freeing.
 * Scalar reads switch on the tag, with strings going through the number parser. The non-const
 * container accessors may change the value's kind, while the const ones leave it alone.
 */
#include "services/engine/core/value.h"

#include <cmath>
#include <limits>
#include <utility>

#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"

namespace engine {
namespace {

// Built on first use and kept until program exit, so the reference outlives the value that was
// asked.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// Casting an out-of-range double to int is undefined, so the bounds are tested first: 3e9 gives
// 2147483647 and -2.7 gives -2. NaN needs its own test because it fails both comparisons and would
// reach the cast.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Rounds like the hardware does, but says so explicitly for values that round past the largest float
// (anything from halfway between FLT_MAX and 2^128 on becomes infinity).
float narrowToFloat(double value) {
    // This is 2^128 - 2^103, where FLT_MAX is 2^128 - 2^104. The tie itself rounds to infinity,
    // hence >= below. Infinities and NaN skip the branch and go through the cast.
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    if (std::isfinite(value) && std::fabs(value) >= kRoundsToInfinity) {
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

const char* kindName(Value::Type type) {
    switch (type) {
        case Value::Type::NONE:
            return "null";
        case Value::Type::INTEGER:
            return "integer";
        case Value::Type::FLOAT:
            return "float";
        case Value::Type::DOUBLE:
            return "double";
        case Value::Type::BOOLEAN:
            return "boolean";
        case Value::Type::STRING:
            return "string";
        case Value::Type::VECTOR:
            return "list";
        case Value::Type::MAP:
            return "map";
    }
    return "unknown";
}

double stringToDouble(const std::string& text) {
    double value = 0;
    readDouble(text, value);
    return value;
}

}  // namespace

Value::Value(const char* value) : type_(Type::STRING) {
    // Building a std::string from a null pointer is undefined, so null is replaced before the
    // constructor sees it.
    data_.text = new std::string(value ? value : "");
}
Value::Value(const std::string& value) : type_(Type::STRING) {
    data_.text = new std::string(value);
}
Value::Value(std::string&& value) : type_(Type::STRING) {
    data_.text = new std::string(std::move(value));
}
Value::Value(const ValueVector& value) : type_(Type::VECTOR) {
    data_.vector = new ValueVector(value);
}
Value::Value(ValueVector&& value) : type_(Type::VECTOR) {
    data_.vector = new ValueVector(std::move(value));
}
Value::Value(const ValueMap& value) : type_(Type::MAP) {
    data_.map = new ValueMap(value);
}
Value::Value(ValueMap&& value) : type_(Type::MAP) {
    data_.map = new ValueMap(std::move(value));
}

// A deep copy: containers copy their elements through this same constructor, so the cost is that
// of the whole tree and nothing is shared. Scalars and null just copy the union.
Value::Value(const Value& other) : type_(other.type_) {
    switch (other.type_) {
        case Type::STRING:
            data_.text = new std::string(*other.data_.text);
            break;
        case Type::VECTOR:
            data_.vector = new ValueVector(*other.data_.vector);
            break;
        case Type::MAP:
            data_.map = new ValueMap(*other.data_.map);
            break;
        default:
            data_ = other.data_;
            break;
    }
}

// The source must become null, or both destructors would delete the same object. Being noexcept
// lets std::vector move its values when it grows instead of deep-copying them.
Value::Value(Value&& other) noexcept : data_(other.data_), type_(other.type_) {
    other.type_ = Type::NONE;
    other.data_.integer = 0;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first leaves this value untouched if an allocation throws. It also allows
        // assigning an element of our own container, since the old content is freed only when the
        // temporary dies.
        Value copy(other);
        swap(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Take the other's content before freeing ours: it may live inside what we hold.
        const Data taken = other.data_;
        const Type takenType = other.type_;
        // Emptied before reset(): when other is an element of our own list, reset() destroys it
        // along with the list, and it must no longer own what was taken.
        other.type_ = Type::NONE;
        other.data_.integer = 0;
        reset();
        data_ = taken;
        type_ = takenType;
    }
    return *this;
}

Value::~Value() {
    reset();
}

// Deleting a container runs this for each nested value, so the recursion is as deep as the tree.
// The value ends up null, which makes a second call harmless.
void Value::reset() noexcept {
    switch (type_) {
        case Type::STRING:
            delete data_.text;
            break;
        case Type::VECTOR:
            delete data_.vector;
            break;
        case Type::MAP:
            delete data_.map;
            break;
        default:
            break;
    }
    type_ = Type::NONE;
    data_.integer = 0;
}

void Value::swap(Value& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(type_, other.type_);
}

int Value::asInt() const {
    switch (type_) {
        case Type::INTEGER:
            return data_.integer;
        case Type::FLOAT:
            return clampToInt(data_.real32);
        case Type::DOUBLE:
            return clampToInt(data_.real64);
        case Type::BOOLEAN:
            return data_.boolean ? 1 : 0;
        case Type::STRING:
            // Goes through double so that large numbers clamp: "3000000000" reads as 2147483647,
            // and "2.9" as 2.
            return clampToInt(stringToDouble(*data_.text));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (type_) {
        case Type::INTEGER:
            // Integers beyond 2^24 may round: 16777217 reads as 16777216.
            return static_cast<float>(data_.integer);
        case Type::FLOAT:
            return data_.real32;
        case Type::DOUBLE:
            return narrowToFloat(data_.real64);
        case Type::BOOLEAN:
            return data_.boolean ? 1.f : 0.f;
        case Type::STRING: {
            // Read as a float directly: going through a double could round twice.
            float value = 0;
            readFloat(*data_.text, value);
            return value;
        }
        default:
            return 0.f;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::INTEGER:
            return data_.integer;
        case Type::FLOAT:
            // Widening is exact, so 0.8f reads as about 0.800000012, not as 0.8.
            return data_.real32;
        case Type::DOUBLE:
            return data_.real64;
        case Type::BOOLEAN:
            return data_.boolean ? 1.0 : 0.0;
        case Type::STRING:
            return stringToDouble(*data_.text);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::INTEGER:
            return data_.integer != 0;
        case Type::FLOAT:
            return data_.real32 != 0.f;
        case Type::DOUBLE:
            // NaN differs from 0 and so reads as true, although asInt() gives 0 for it.
            return data_.real64 != 0.0;
        case Type::BOOLEAN:
            return data_.boolean;
        case Type::STRING:
            // The word must match exactly: "True" reads as false, "-1" as true and "0.0" as false.
            return *data_.text == "true" || stringToDouble(*data_.text) != 0.0;
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::INTEGER:
            return std::to_string(data_.integer);
        case Type::FLOAT:
            return formatFloat(data_.real32);
        case Type::DOUBLE:
            return formatDouble(data_.real64);
        case Type::BOOLEAN:
            return data_.boolean ? "true" : "false";
        case Type::STRING:
            return *data_.text;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::VECTOR ? *data_.vector : emptyVector();
}

// References taken earlier from a container held here dangle afterwards.
void Value::becomeEmpty(Type container) {
    // Building in place starts from null; anything else held here (a save file's value of the wrong
    // kind, say) is dropped, and that must not go unnoticed.
    if (type_ != Type::NONE) {
        // Logged before the assignment, while type_ still names the old kind.
        log("Value: a value of kind %s was replaced by an empty %s; what it held is lost", kindName(type_),
            kindName(container));
    }
    *this = container == Type::MAP ? Value(ValueMap()) : Value(ValueVector());
}

ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) becomeEmpty(Type::VECTOR);
    return *data_.vector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::MAP ? *data_.map : emptyMap();
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) becomeEmpty(Type::MAP);
    return *data_.map;
}

bool Value::operator==(const Value& other) const {
    // Applies at each level of nesting, so a list holding 1 differs from a list holding 1.0.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::INTEGER:
            return data_.integer == other.data_.integer;
        case Type::FLOAT:
            // NaN is unequal to itself, so a value holding it differs even from its own copy, as
            // does a container with such a value inside.
            return data_.real32 == other.data_.real32;
        case Type::DOUBLE:
            return data_.real64 == other.data_.real64;
        case Type::BOOLEAN:
            return data_.boolean == other.data_.boolean;
        case Type::STRING:
            return *data_.text == *other.data_.text;
        case Type::VECTOR:
            return *data_.vector == *other.data_.vector;
        case Type::MAP:
            // Map equality ignores iteration order; the same keys with equal values are enough.
            return *data_.map == *other.data_.map;
    }
    return false;
}

}  // namespace engine
