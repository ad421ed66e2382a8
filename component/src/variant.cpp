// Automation variants: initialising, freeing and copying.
#include "component/component.h"

extern "C" {

void VariantInit(TvVariant* v) {
  if (!v) return;
  v->vt = TV_VT_EMPTY;
  v->dblVal = 0;  // the widest member: no stale bytes stay behind
}

TvResult VariantClear(TvVariant* v) {
  if (!v) return TV_E_POINTER;
  if (v->vt == TV_VT_BSTR) OleStrFree(v->bstrVal);
  VariantInit(v);
  return TV_S_OK;
}

TvResult VariantCopy(TvVariant* dest, const TvVariant* src) {
  if (!dest || !src) return TV_E_POINTER;
  if (dest == src) return TV_S_OK;
  TvVariant copy = *src;
  if (src->vt == TV_VT_BSTR && src->bstrVal) {
    copy.bstrVal = OleStrAlloc(src->bstrVal, OleStrLen(src->bstrVal));
    if (!copy.bstrVal) return TV_E_OUTOFMEMORY;
  }
  VariantClear(dest);
  *dest = copy;
  return TV_S_OK;
}

}  // extern "C"
