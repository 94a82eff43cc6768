#pragma once
// A dynamically typed value: nothing, a number, a boolean, a string, a list or a string-keyed map.
// It carries the save file's data, the property lists and the settings store.
//
// Conversions between the scalar kinds are lenient and never fail:
// - numbers read as numbers of another kind by casting (a float or double read as int truncates toward
//   zero and is clamped to the int range; NaN reads as 0);
// - a boolean reads as 1/0 and "true"/"false";
// - a string reads as the decimal number at its start ("12" -> 12, "0.8" -> 0.8f, "12abc" -> 12,
//   "abc" -> 0), and as a boolean it is true for "true" or a non-zero number;
// - numbers read as strings in their shortest exact form (0.8f -> "0.8", 3 -> "3");
// - nothing and the containers read as 0, false and "".
//
// Containers: the const asValueVector()/asValueMap() of a value of another kind return a reference to a
// shared empty container. The non-const ones turn the value into an empty container of that kind first,
// so a tree can be built in place from null values: `data["stage"].asValueMap()["stars"] = 3`. A value
// that held something else (not null) loses it, with a log line naming both kinds; check getType()
// first when the old content matters.
//
// Equality is exact: the kinds must match (an INTEGER 1 differs from a DOUBLE 1.0, a FLOAT 0.8f from a
// DOUBLE 0.8), numbers compare with ==, containers element by element.

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
  public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() noexcept : type_(Type::NONE) { data_.integer = 0; }
    Value(int value) noexcept : type_(Type::INTEGER) { data_.integer = value; }   // NOLINT
    Value(float value) noexcept : type_(Type::FLOAT) { data_.real32 = value; }    // NOLINT
    Value(double value) noexcept : type_(Type::DOUBLE) { data_.real64 = value; }  // NOLINT
    Value(bool value) noexcept : type_(Type::BOOLEAN) { data_.boolean = value; }  // NOLINT
    // A null pointer gives the empty string.
    Value(const char* value);         // NOLINT
    Value(const std::string& value);  // NOLINT
    Value(std::string&& value);       // NOLINT
    Value(const ValueVector& value);  // NOLINT
    Value(ValueVector&& value);       // NOLINT
    Value(const ValueMap& value);     // NOLINT
    Value(ValueMap&& value);          // NOLINT

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void swap(Value& other) noexcept;

  private:
    void reset() noexcept;
    // Turns this value into an empty container of kind `container` (VECTOR or MAP).
    void becomeEmpty(Type container);

    // Scalars inline; strings and containers on the heap keep the value at 16 bytes and make moves
    // pointer swaps.
    union Data {
        int integer;
        float real32;
        double real64;
        bool boolean;
        std::string* text;
        ValueVector* vector;
        ValueMap* map;
    } data_;
    Type type_;
};

}  // namespace engine
