// The writers of both forms: what they write reads back as the tree they were given.
#include "tools/zevform/form_writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "setup/platform/error.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_file_dump.h"
#include "support/shared_forms.h"

namespace zevform {
namespace {

using zev::ui::DumpFormFile;
using zev::ui::FormFile;
using zev::ui::FormObject;
using zev::ui::FormValue;
using zev::ui::ReadFormFile;
using Kind = FormValue::Kind;

// Writes the tree as text, reads it back and dumps it. Comparing with DumpFormFile of the original
// tree then checks the trip through the text form.
std::string TextRoundTrip(const FormFile& file) {
  return DumpFormFile(ReadFormFile(WriteTextFormFile(file), "written.dfm"));
}
// The same trip through the binary form; one ReadFormFile call reads both forms under the same
// file name.
std::string BinaryRoundTrip(const FormFile& file) {
  return DumpFormFile(ReadFormFile(WriteBinaryFormFile(file), "written.dfm"));
}

// Returns a value with only the kind set. EveryKind uses it bare for the No boolean, Nil, the
// empty set, the empty nested list and the empty binary.
FormValue Value(Kind kind) {
  FormValue value;
  value.kind = kind;
  return value;
}
FormValue Integer(std::int64_t n) {
  FormValue value = Value(Kind::Integer);
  value.integer = n;
  return value;
}
FormValue Float(double x) {
  FormValue value = Value(Kind::Float);
  value.number = x;
  return value;
}
// The kind defaults to String; Identifier values keep their name in the same text member.
FormValue Text(std::u16string text, Kind kind = Kind::String) {
  FormValue value = Value(kind);
  value.text = std::move(text);
  return value;
}

// A tree with every kind and the edges of each: extreme integers, floats the 80-bit format
// and the text form must keep exactly, strings of every width, names outside ASCII.
FormFile EveryKind() {
  FormFile file;
  FormObject& root = file.root;
  root.kind = FormObject::Kind::Inherited;
  root.className = u"TForm\u00e71";
  root.name = u"Form\u00e7";
  auto add = [&root](std::u16string name, FormValue value) { root.properties.push_back({std::move(name), std::move(value)}); };
  // The int64 extremes sit beside values that need 16 bits (-300) and 32 bits (70000).
  add(u"MinInt", Integer(std::numeric_limits<std::int64_t>::min()));
  add(u"MaxInt", Integer(std::numeric_limits<std::int64_t>::max()));
  add(u"Int16", Integer(-300));
  add(u"Int32", Integer(70000));
  add(u"Whole", Float(2));
  // 5e-324 is the smallest positive subnormal double and 1.7976931348623157e308 the largest finite
  // one. -1/3 has no short decimal form, so the text writer must print enough digits to get the
  // same bits back.
  add(u"Tiny", Float(5e-324));
  add(u"Huge", Float(1.7976931348623157e308));
  add(u"Third", Float(-1.0 / 3));
  add(u"Empty", Text(u""));
  // An apostrophe, double quotes, CR LF, a tab and # all sit in one string.
  add(u"Quotes", Text(u"it's \"q\"\r\n\t#"));
  add(u"Latin", Text(u"caf\u00e9 \u00a9"));
  // The last character lies outside the Basic Multilingual Plane and takes a surrogate pair in the
  // u16string.
  add(u"Wide", Text(u"\u20ac\u7f16\U0001F600"));
  // 300 characters, more than a one-byte length can count.
  add(u"Long", Text(std::u16string(300, u'x')));
  add(u"Ident", Text(u"Form1.Menu\u00e71", Kind::Identifier));
  FormValue yes = Value(Kind::Boolean);
  yes.boolean = true;
  add(u"Yes", yes);
  add(u"No", Value(Kind::Boolean));
  add(u"Nothing", Value(Kind::Nil));
  FormValue set = Value(Kind::Set);
  set.set = {u"fsBold", u"fsItalic"};
  add(u"Set", set);
  add(u"EmptySet", Value(Kind::Set));
  FormValue list = Value(Kind::List);
  // The list nests an empty list as its last element, and the same list is reused inside a
  // collection item below.
  list.list = {Text(u"one"), Integer(2), Value(Kind::List)};
  add(u"Items.Strings", list);
  FormValue binary = Value(Kind::Binary);
  // The explicit length of 6 keeps the leading NUL byte, where a C-string constructor would stop.
  binary.bytes = std::string("\0\xFF\x10" "abc", 6);
  add(u"Picture.Data", binary);
  add(u"EmptyData", Value(Kind::Binary));
  FormValue collection = Value(Kind::Collection);
  // Collection items carry an optional index (5 on the second item) and their own properties; the
  // third item has neither.
  collection.items.push_back({std::nullopt, {{u"Width", Integer(50)}}});
  collection.items.push_back({5, {{u"Text", Text(u"\u59d3")}, {u"Sub", list}}});
  collection.items.push_back({std::nullopt, {}});
  add(u"Panels", collection);
  // An inline child with a position and no name holds a named grandchild at position 0.
  FormObject& child = root.children.emplace_back();
  child.kind = FormObject::Kind::Inline;
  child.position = 3;
  child.className = u"TFrame";
  FormObject& grandchild = child.children.emplace_back();
  grandchild.className = u"TLabel";
  grandchild.name = u"L";
  grandchild.position = 0;
  return file;
}

TEST(FormWritersTest, BothFormsKeepEveryKindAndEdge) {
  const FormFile file = EveryKind();
  const std::string expected = DumpFormFile(file);
  EXPECT_EQ(TextRoundTrip(file), expected);
  EXPECT_EQ(BinaryRoundTrip(file), expected);
}

TEST(FormWritersTest, WhatTheFormsCannotHoldIsAnError) {
  FormFile infinite;
  infinite.root.className = u"TF";
  // Infinity must make the text writer throw, while the binary form reads back identical.
  infinite.root.properties.push_back({u"A", Float(std::numeric_limits<double>::infinity())});
  EXPECT_THROW(WriteTextFormFile(infinite), zev::Error);
  EXPECT_EQ(BinaryRoundTrip(infinite), DumpFormFile(infinite)) << "the binary form holds it";

  FormFile longName;
  longName.root.name = std::u16string(255, u'N');
  longName.root.className = std::u16string(239, u'T');
  // A name of 255 and a class name of 239 characters are the longest the binary writer accepts.
  // One more character in either makes it throw.
  EXPECT_EQ(BinaryRoundTrip(longName), DumpFormFile(longName)) << "the longest names it holds";
  longName.root.className += u'T';
  EXPECT_THROW(WriteBinaryFormFile(longName), zev::Error) << "a class name that reads as prefix flags";
  // The class name goes back to 239 characters so that only the name's limit is tested next.
  longName.root.className.pop_back();
  longName.root.name += u'N';
  EXPECT_THROW(WriteBinaryFormFile(longName), zev::Error);
}

TEST(FormWritersTest, RealFormsKeepTheirDumpThroughBothForms) {
  if (!zev::testing::HaveSharedForms()) GTEST_SKIP() << "no shared forms at " << zev::testing::kSharedForms;
  // Each shared form goes text to binary to text, and also straight through text. Both paths must
  // reproduce the dump of the file as first read.
  for (const char* folder : {"text", "unknown-class", "utf8", "binary-real"}) {
    for (const auto& path : zev::testing::SharedFormsIn(folder)) {
      const FormFile file = ReadFormFile(zev::testing::ReadWholeFile(path), path.string());
      const std::string expected = DumpFormFile(file);
      const FormFile binary = ReadFormFile(WriteBinaryFormFile(file), "b.dfm");
      EXPECT_EQ(TextRoundTrip(binary), expected) << path << ": text, binary, text";
      EXPECT_EQ(TextRoundTrip(file), expected) << path;
    }
  }
}

}  // namespace
}  // namespace zevform
