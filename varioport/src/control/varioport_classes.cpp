// The type library, interfaces, classes and registration data of
// libvarioport.so.
#include "control/varioport_ctrl.h"

namespace tv::varioport {
namespace {

namespace tc = tv::component;

// Identifiers of the type library, its interfaces and classes.
constexpr TvGuid kLibid = {
    0x1940359D, 0xA684, 0x4988, {0x90, 0x28, 0x73, 0x65, 0x4A, 0xAC, 0x87, 0xEA}};
// The dispatch and event interfaces are built with these identifiers in DispatchInterface and
// EventInterface, and the two class identifiers go into the TvClassInfo records below, so each
// value must differ from the others.
constexpr TvGuid kDispatchIid = {
    0x9E14BC66, 0x64FE, 0x4DFD, {0xBD, 0xDC, 0x5F, 0x17, 0x44, 0x08, 0xE6, 0x38}};
constexpr TvGuid kEventsIid = {
    0x10CC69F5, 0x9945, 0x4EB0, {0xBE, 0x38, 0xDE, 0x17, 0xAA, 0xF7, 0x58, 0x1E}};
constexpr TvGuid kControlClsid = {
    0x99DE78F5, 0x4BC6, 0x4EF6, {0xB7, 0xDD, 0x1A, 0x80, 0xFA, 0x35, 0xA7, 0x8B}};
constexpr TvGuid kPropPageClsid = {
    0x1FDCC411, 0x3860, 0x4D75, {0xBA, 0xE1, 0x59, 0x02, 0x58, 0x53, 0x7D, 0x67}};

// OLEMISC flags: invisible-at-run-time, activate-when-visible,
// set-client-site-first, inside-out, cannot-link-inside, recompose-on-resize.
constexpr uint32_t kMiscStatus = 0x20591;
constexpr int32_t kToolboxBitmap = 1;  // bitmap resource of the toolbox

// The type library's registration data, handed to the module in VarioportModule together with both
// classes.
const TvTypeLibInfo kTypeLib = {
    kLibid, "VARIOPORTLib", "Varioport ActiveX Control module", "Varioport.hlp", 1, 1, 0x409};

using C = CVarioportCtrl;

// Built once, on the first call, as a function-local static, so every caller shares one interface
// object that lives until the program ends. Each entry binds a CVarioportCtrl member to its name
// and DISPID, and the optional name list gives that member's parameters in their order, e.g.
// getTrackData's dno, lat, lon, alt, ts.
const tc::Interface& DispatchInterface() {
  static const tc::Interface iface(
      "_DVarioport", "Dispatch interface for Varioport Control", kDispatchIid,
      {tc::Method<&C::OpenPort>("OpenPort", VARIOPORT_DISPID_OpenPort, {"port"}),
       tc::Method<&C::ClosePort>("ClosePort", VARIOPORT_DISPID_ClosePort),
       tc::Method<&C::GetDeviceID>("GetDeviceID", VARIOPORT_DISPID_GetDeviceID),
       tc::Method<&C::downloadTrack>("downloadTrack", VARIOPORT_DISPID_downloadTrack),
       tc::Method<&C::getTrackCount>("getTrackCount", VARIOPORT_DISPID_getTrackCount),
       tc::Method<&C::getTrackNameStr>("getTrackNameStr", VARIOPORT_DISPID_getTrackNameStr),
       tc::Method<&C::getTrackData>("getTrackData", VARIOPORT_DISPID_getTrackData,
                                    {"dno", "lat", "lon", "alt", "ts"}),
       tc::Method<&C::downloadWaypoint>("downloadWaypoint", VARIOPORT_DISPID_downloadWaypoint),
       tc::Method<&C::getWaypointCount>("getWaypointCount", VARIOPORT_DISPID_getWaypointCount),
       tc::Method<&C::getWaypointData>("getWaypointData", VARIOPORT_DISPID_getWaypointData,
                                       {"dno", "id", "comment", "lat", "lon", "alt"}),
       tc::Method<&C::uploadWaypoint>("uploadWaypoint", VARIOPORT_DISPID_uploadWaypoint,
                                      {"id", "comment", "lat", "lon", "alt"}),
       tc::Method<&C::getFlightCount>("getFlightCount", VARIOPORT_DISPID_getFlightCount),
       tc::Method<&C::getFlightProp>("getFlightProp", VARIOPORT_DISPID_getFlightProp,
                                     {"no", "yy", "mm", "dd", "uh", "um", "us", "dh", "dm", "ds"}),
       tc::Method<&C::downloadFlightList>("downloadFlightList",
                                          VARIOPORT_DISPID_downloadFlightList),
       tc::Method<&C::downloadSpecifiedTrack>("downloadSpecifiedTrack",
                                              VARIOPORT_DISPID_downloadSpecifiedTrack, {"no"}),
       tc::Method<&C::getAnswerState>("getAnswerState", VARIOPORT_DISPID_getAnswerState),
       tc::Method<&C::AboutBox>("AboutBox", VARIOPORT_DISPID_AboutBox)});
  return iface;
}

// Built once like DispatchInterface. Its one event, Receiving, carries two int32 values, and its
// DISPID is the one the control passes to Fire when the device reports progress.
const tc::Interface& EventInterface() {
  static const tc::Interface iface(
      "_DVarioportEvents", "Event interface for Varioport Control", kEventsIid,
      {tc::Event<int32_t, int32_t>("Receiving", VARIOPORT_DISPID_Receiving,
                                   {"nReceived", "nTotal"})});
  return iface;
}

}  // namespace

// Both return the address of a static interface, so the pointer stays valid for every later call.
const tc::Interface* CVarioportCtrl::Dispatch() const {
  return &DispatchInterface();
}
const tc::Interface* CVarioportCtrl::Events() const {
  return &EventInterface();
}

// The record points at both interfaces' info(), so calling this first builds them. The record
// itself is built once and shared.
const TvClassInfo& CVarioportCtrl::Info() {
  static const TvClassInfo info = {TV_CLASS_CONTROL,
                                   "Varioport",
                                   kControlClsid,
                                   VARIOPORT_PROGID,
                                   "Varioport Control",  // string resource 1
                                   nullptr,
                                   "Apartment",
                                   kMiscStatus,
                                   TV_CONTROL_WINDOWLESS,
                                   kToolboxBitmap,
                                   &DispatchInterface().info(),
                                   &EventInterface().info()};
  return info;
}

// The property page's record comes from tc::PropertyPageInfo, with its own class identifier and
// ProgID, and is built once on the first call.
const TvClassInfo& CVarioportPropPage::Info() {
  static const TvClassInfo info =
      tc::PropertyPageInfo("CVarioportPropPage", kPropPageClsid, VARIOPORT_PROPPAGE_PROGID,
                           "Varioport Property Page");  // string resource 2
  return info;
}

// The library's one module, built on the first call. Each class pairs its record with a factory
// that creates a fresh object with new on every call, so both Info() functions run before the
// module exists. The server entry points reach the classes only through this function.
tc::Module& VarioportModule() {
  static tc::Module module(
      kTypeLib,
      {{&CVarioportCtrl::Info(), []() -> tc::Object* { return new CVarioportCtrl; }},
       {&CVarioportPropPage::Info(), []() -> tc::Object* { return new CVarioportPropPage; }}});
  return module;
}

}  // namespace tv::varioport
