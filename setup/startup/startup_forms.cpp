/*
 * Builds the two start-up windows as form models, naming their parts with the header's constants
 * so state can later be applied to them and read back by name.
 */
#include "setup/startup/startup_forms.h"

#include "setup/startup/startup_pictures.h"
#include "setup/ui/picture_data.h"

namespace zev {
namespace {

using ui::Component;

// A transparent 32 x 32 image of a generated bitmap; the preparation window carries two of these
// in the same place.
Component Picture(const char* name, const std::string& bitmapFile, bool visible) {
  Component image("TImage", name);
  image.SetBounds(16, 16, 32, 32)
      .Set("Picture.Data", ui::BinaryData{ui::BitmapPictureData(bitmapFile)})
      .Set("Transparent", true)
      .Set("Visible", visible);
  return image;
}

}  // namespace

ui::FormModel SplashForm(std::string_view bitmapFile) {
  Component form("TSetupSplash", kSplashForm);
  // AutoSize on both the form and its image lets the bitmap's own size set the window's size, so
  // nothing here has to read the bitmap's dimensions.
  form.Set("BorderStyle", ui::Identifier{"bsNone"}).Set("AutoSize", true);
  Component image("TImage", kSplashImage);
  image.Set("Left", std::int64_t{0})
      .Set("Top", std::int64_t{0})
      .Set("AutoSize", true)
      .Set("Picture.Data", ui::BinaryData{ui::BitmapPictureData(bitmapFile)});
  form.Add(std::move(image));
  return {std::move(form)};
}

ui::FormModel PreparationForm(const std::string& caption, const std::string& message,
                              bool modernPicture) {
  Component form("TSetupInit", kPreparationForm);
  form.Set("BorderStyle", ui::Identifier{"bsSingle"})
      .Set("BorderIcons", ui::IdentifierSet{})
      .Set("Caption", caption)
      .Set("ClientWidth", std::int64_t{369})
      .Set("ClientHeight", std::int64_t{89})
      .Set("Font.Name", std::string("Tahoma"))
      .Set("Font.Size", std::int64_t{8});

  Component label("TLabel", kPreparationText);
  label.SetBounds(56, 16, 297, 33)
      .Set("AutoSize", false)
      .Set("WordWrap", true)
      .Set("ShowAccelChar", false)
      .Set("Caption", message);
  form.Add(std::move(label));
  // The two visibility flags are always opposite, so exactly one of the two pictures shows.
  form.Add(Picture(kModernPicture, SetupBoxPicture(), modernPicture));
  form.Add(Picture(kClassicPicture, ClassicSetupPicture(), !modernPicture));

  Component progress("TProgressBar", kPreparationProgress);
  progress.SetBounds(16, 56, 337, 17);
  form.Add(std::move(progress));
  return {std::move(form)};
}

}  // namespace zev
