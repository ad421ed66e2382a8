// The property page every control offers: a placeholder text, nothing to
// edit.
#include "component/server.h"

namespace tv::component {
namespace {

// String resource 200 of every page: the caption of its tab.
constexpr char kPageCaption[] = "General";
constexpr char kPageThreadingModel[] = "Apartment";

}  // namespace

TvClassInfo PropertyPageInfo(const char* className, const TvGuid& clsid, const char* progId,
                             const char* typeName) {
  return TvClassInfo{TV_CLASS_PROPERTY_PAGE, className, clsid, progId, typeName, kPageCaption,
                     kPageThreadingModel,    0,         0,     0,      nullptr,  nullptr};
}

PropertyPage::PropertyPage(const TvClassInfo& info, const char* placeholder)
    : info_(info), placeholder_(placeholder) {}

void PropertyPage::Draw(cairo_t* cr, int32_t x, int32_t y, int32_t, int32_t) {
  DrawPagePlaceholder(cr, x, y, placeholder_);
}

}  // namespace tv::component
