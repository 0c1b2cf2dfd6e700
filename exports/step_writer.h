// A small ISO 10303-21 (STEP physical file) writer: numbered entity instances and their values.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vz::step {

// A REAL in the shortest digits that read back to the same double, always with a point and an
// upper-case exponent when one is needed ("0.", "1250.25", "1.E-05"); locale-independent.
// The value must be finite.
std::string Real(double value);

// A STRING in apostrophes from UTF-8 text: an apostrophe is doubled, a backslash doubled, every
// character outside printable ASCII written as \X2\hhhh\X0\ (or \X4\hhhhhhhh\X0\ beyond the
// basic plane); an invalid byte becomes U+FFFD.
std::string String(std::string_view utf8);

std::string Ref(int id);                          // "#12"
std::string Enum(std::string_view name);          // ".LINE."
std::string Integer(long long value);             // "3"
inline constexpr std::string_view kUnset = "$";   // an optional value left out
inline constexpr std::string_view kDerived = "*"; // a value the schema derives

// A typed value of a select, such as IFCLENGTHMEASURE(0.).
std::string Typed(std::string_view type, const std::string& value);

// "(a,b,c)".
std::string List(const std::vector<std::string>& items);
std::string List(std::initializer_list<std::string> items);

// Values joined by commas: the parameters of one instance.
std::string Args(std::initializer_list<std::string_view> values);

// The DATA section: instances numbered from 1 in the order they are added.
class Data {
  public:
    // Appends "#n=TYPE(args);" and returns n.
    int Add(std::string_view type, std::string_view args);
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    int next_ = 1;
};

// What the HEADER section says.
struct Header {
    std::string description;       // FILE_DESCRIPTION's description, e.g. "ViewDefinition [...]"
    std::string name;              // FILE_NAME's name (UTF-8)
    std::string timeStamp;         // "2023-11-14T22:13:20"
    std::string preprocessor;      // the program writing the file
    std::string originatingSystem; // the program the data comes from
    std::string schema;            // FILE_SCHEMA, e.g. "IFC4X3_ADD2"
};

// The whole exchange structure: header, data, end; lines end with "\n".
std::string File(const Header& header, const Data& data);

} // namespace vz::step
