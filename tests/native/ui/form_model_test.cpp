/*
 * Tests the in-memory form tree and the picture blob helpers. Components hold properties that are
 * looked up by name in any case. Typed reads fall back when a property is absent but throw when it
 * has the wrong type, and component lookups search the whole tree. A bitmap picture is packed as
 * its class name, a size and the file bytes; any other shape is refused with an error naming the
 * owner.
 */
#include "setup/ui/form_model.h"

#include <gtest/gtest.h>

#include "setup/platform/error.h"
#include "setup/ui/picture_data.h"

namespace zev::ui {
namespace {

TEST(FormModelTest, PropertiesAreFoundIgnoringCaseAndReplacedInPlace) {
  Component label("TLabel", "Label1");
  label.Set("Caption", std::string("First")).Set("Left", std::int64_t{5});
  // Setting CAPTION replaces the value of Caption rather than adding a second property, so the
  // count stays at 2.
  label.Set("CAPTION", std::string("Second"));
  ASSERT_EQ(label.Properties().size(), 2u);
  EXPECT_EQ(label.Properties()[0].name, "Caption") << "the first spelling stays, in its place";
  EXPECT_EQ(label.TextOr("caption", ""), "Second");
  EXPECT_EQ(label.IntegerOr("left", 0), 5);
  EXPECT_EQ(label.IntegerOr("Top", 7), 7) << "absent: the fallback";
  EXPECT_EQ(label.Get<bool>("WordWrap"), nullptr);
}

TEST(FormModelTest, AValueOfTheWrongTypeIsAnErrorNamingComponentAndProperty) {
  Component label("TLabel", "Label1");
  // Reading a text as an integer makes IntegerOr throw instead of returning the fallback, which
  // applies only when the property is absent.
  label.Set("Left", std::string("ten"));
  try {
    label.IntegerOr("Left", 0);
    FAIL() << "a text was read as an integer";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "Property Left of Label1 (TLabel) holds a text where an integer was expected");
  }
}

TEST(FormModelTest, ComponentsAreFoundAnywhereInTheTreeIgnoringCase) {
  FormModel model{Component("TForm", "Page")};
  Component& panel = model.root.Add(Component("TPanel", "Panel1"));
  panel.Add(Component("TLabel", "Deep"));
  ASSERT_NE(model.root.FindComponent("deep"), nullptr);
  EXPECT_EQ(model.root.FindComponent("deep")->ClassName(), "TLabel");
  // The root itself counts as a match, not just its descendants.
  EXPECT_EQ(model.root.FindComponent("PAGE"), &model.root);
  EXPECT_EQ(model.root.FindComponent("Missing"), nullptr);
}

TEST(PictureDataTest, ABitmapTravelsAsItsClassNameSizeAndFile) {
  std::string data = BitmapPictureData("BMxyz");
  // The 17 bytes are the length 7, TBitmap, a four-byte little-endian size of 5, and then the five
  // file bytes.
  EXPECT_EQ(data, std::string("\x07TBitmap\x05\x00\x00\x00" "BMxyz", 17));
  EXPECT_EQ(BitmapFileOfPicture(data, "Image1"), "BMxyz");
}

TEST(PictureDataTest, OtherPicturesAndDamagedDataAreRefusedByOwner) {
  struct Case {
    std::string data;
    const char* message;
  } cases[] = {
      {std::string("\x0ATJPEGImage\x00\x00\x00\x00", 15),
       "The picture of Image1 is a TJPEGImage; only bitmaps can be shown"},
      {"", "The picture of Image1 is damaged"},
      {"\x07TBit", "The picture of Image1 is damaged"},
      {std::string("\x07TBitmap\x01\x00", 10), "The picture of Image1 is damaged"},
      {std::string("\x07TBitmap\x09\x00\x00\x00" "BM", 14), "The picture of Image1 is cut short"},
  };
  // The cases are a class that is not a bitmap, data too short for the name or the size field, and
  // a size of 9 with only two bytes after it, which is reported as cut short rather than damaged.
  for (const Case& c : cases) {
    try {
      BitmapFileOfPicture(c.data, "Image1");
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace zev::ui
