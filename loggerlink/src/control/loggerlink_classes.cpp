// The type library, interfaces, classes and registration data of
// libloggerlink.so.
#include "control/loggerlink_ctrl.h"

namespace tv::loggerlink {
namespace {

namespace tc = tv::component;

// Identifiers of the type library, its interfaces and classes.
constexpr TvGuid kLibid = {
    0x6EF0E877, 0xB7CB, 0x447E, {0xB7, 0x2B, 0x0F, 0x80, 0xD9, 0x94, 0x7B, 0xA8}};
// Shared by the dispatch Interface below and, through its info(), by the control's class
// information.
constexpr TvGuid kDispatchIid = {
    0x0F98309E, 0x67E2, 0x4A10, {0xB5, 0x90, 0xD1, 0xC6, 0x43, 0x39, 0x13, 0x1F}};
// Shared by the event Interface and the control's class information in the same way.
constexpr TvGuid kEventsIid = {
    0xB038615B, 0x5889, 0x4AB2, {0x9D, 0x81, 0xE3, 0xF6, 0x5C, 0xDF, 0xCA, 0xD1}};
constexpr TvGuid kControlClsid = {
    0x4B6B1E95, 0xC6B7, 0x4380, {0xA0, 0x14, 0xC7, 0xDC, 0xE6, 0xFC, 0xA1, 0x73}};
constexpr TvGuid kPropPageClsid = {
    0xA79A6BCC, 0x278B, 0x4ECB, {0x96, 0xC4, 0x28, 0xBB, 0x46, 0x76, 0xB8, 0x17}};

// OLEMISC flags: set-client-site-first, inside-out, cannot-link-inside,
// recompose-on-resize.
constexpr uint32_t kMiscStatus = 0x20091;
constexpr int32_t kToolboxBitmap = 1;  // bitmap resource of the toolbox

const TvTypeLibInfo kTypeLib = {
    kLibid, "LOGGERLINKLib", "Loggerlink ActiveX Control module", "Loggerlink.hlp", 1, 0, 0x409};

using C = CLoggerlinkCtrl;

// Built once, on the first call, as a function-local static, so every caller gets the same
// Interface. Each Method binds a member of CLoggerlinkCtrl to its name and its DISPID from
// loggerlink.h. The name lists give the parameters' names in order, and the entries without a list
// take no parameters.
const tc::Interface& DispatchInterface() {
  static const tc::Interface iface(
      "_DLoggerlink", "Dispatch interface for Loggerlink Control", kDispatchIid,
      {tc::Method<&C::OpenPort>("OpenPort", LOGGERLINK_DISPID_OpenPort, {"port", "baudrate"}),
       tc::Method<&C::ClosePort>("ClosePort", LOGGERLINK_DISPID_ClosePort),
       tc::Method<&C::GetDeviceID>("GetDeviceID", LOGGERLINK_DISPID_GetDeviceID),
       tc::Method<&C::eraseTrackData>("eraseTrackData", LOGGERLINK_DISPID_eraseTrackData),
       tc::Method<&C::readApproximateTrackCount>("readApproximateTrackCount",
                                                 LOGGERLINK_DISPID_readApproximateTrackCount),
       tc::Method<&C::download>("download", LOGGERLINK_DISPID_download),
       tc::Method<&C::downloadSectorBySector>("downloadSectorBySector",
                                              LOGGERLINK_DISPID_downloadSectorBySector),
       tc::Method<&C::getTrackCount>("getTrackCount", LOGGERLINK_DISPID_getTrackCount),
       tc::Method<&C::getPoiCount>("getPoiCount", LOGGERLINK_DISPID_getPoiCount),
       tc::Method<&C::getPoiDataNumber>("getPoiDataNumber", LOGGERLINK_DISPID_getPoiDataNumber,
                                        {"pno"}),
       tc::Method<&C::getTrackData>("getTrackData", LOGGERLINK_DISPID_getTrackData,
                                    {"dno", "lat", "lon", "alt", "ts"}),
       tc::Method<&C::ResetBaudrate>("ResetBaudrate", LOGGERLINK_DISPID_ResetBaudrate, {"port"}),
       tc::Method<&C::getTrackNameStr>("getTrackNameStr", LOGGERLINK_DISPID_getTrackNameStr,
                                       {"dno"}),
       tc::Method<&C::getPoiNameStr>("getPoiNameStr", LOGGERLINK_DISPID_getPoiNameStr, {"pno"}),
       tc::Method<&C::getSectorsAsked>("getSectorsAsked", LOGGERLINK_DISPID_getSectorsAsked),
       tc::Method<&C::getSectorsWhole>("getSectorsWhole", LOGGERLINK_DISPID_getSectorsWhole)});
  // The static lives until the program ends, so the reference never dangles.
  return iface;
}

// Receiving carries two int32_t values, matching the two the control's constructor passes to Fire.
const tc::Interface& EventInterface() {
  static const tc::Interface iface(
      "_DLoggerlinkEvents", "Event interface for Loggerlink Control", kEventsIid,
      {tc::Event<int32_t, int32_t>("Receiving", LOGGERLINK_DISPID_Receiving,
                                   {"nReceived", "nTotal"})});
  return iface;
}

}  // namespace

// Both methods hand out the same statics on every call, whichever control object asks.
const tc::Interface* CLoggerlinkCtrl::Dispatch() const {
  return &DispatchInterface();
}
const tc::Interface* CLoggerlinkCtrl::Events() const {
  return &EventInterface();
}

// Building this calls DispatchInterface() and EventInterface(), so the interfaces always exist
// before any pointer to their info is stored.
const TvClassInfo& CLoggerlinkCtrl::Info() {
  static const TvClassInfo info = {TV_CLASS_CONTROL,
                                   "Loggerlink",
                                   kControlClsid,
                                   LOGGERLINK_PROGID,
                                   "Loggerlink Control",  // string resource 1
                                   nullptr,
                                   "Apartment",
                                   kMiscStatus,
                                   TV_CONTROL_WINDOWLESS,
                                   kToolboxBitmap,
                                   &DispatchInterface().info(),
                                   &EventInterface().info()};
  return info;
}

// The page's registration data comes from the shared helper; it has no interfaces of its own.
const TvClassInfo& CLoggerlinkPropPage::Info() {
  static const TvClassInfo info =
      tc::PropertyPageInfo("CLoggerlinkPropPage", kPropPageClsid, LOGGERLINK_PROPPAGE_PROGID,
                           "Loggerlink Property Page");
  return info;
}

// The module pairs each class's information with a factory lambda that makes a fresh object with
// new on every call. The entry points are generated from this function.
tc::Module& LoggerlinkModule() {
  static tc::Module module(
      kTypeLib,
      {{&CLoggerlinkCtrl::Info(), []() -> tc::Object* { return new CLoggerlinkCtrl; }},
       {&CLoggerlinkPropPage::Info(), []() -> tc::Object* { return new CLoggerlinkPropPage; }}});
  return module;
}

}  // namespace tv::loggerlink
