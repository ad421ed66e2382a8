/* The component layer that carries the controls: Automation variants, type
 * information of dispatch and event interfaces, invocation by DISPID, event
 * sinks, class factories, the registry file of classes, ProgIDs and type
 * libraries, creation of a control by its ProgID, and the dialog handler.
 *
 * One shared library (libtvcomponent.so) per process, so that hosts and the
 * control libraries they load share the registry location and the dialog
 * handler. Every function is plain C: a host in any language can create a
 * control, invoke its methods and receive its events.
 *
 * Conventions:
 * - Results of type TvResult are COM-style codes: TV_S_OK (0) or TV_S_FALSE
 *   (1) for success, a negative TV_E_*, TV_DISP_E_*, ... code for failure.
 *   ComponentErrorText names a code; ComponentLastError describes the last
 *   failure of this thread in one line (which method, which argument).
 * - Objects (controls and property pages) are reference counted: a new
 *   object comes with one reference that the caller releases with
 *   ControlRelease. Objects are apartment-threaded: they answer only on the
 *   thread that created them.
 * - Text is UTF-8 unless it is an OleStr (platform owned UTF-16 string).
 */
#ifndef COMPONENT_COMPONENT_H
#define COMPONENT_COMPONENT_H

#include <stdint.h>

#include "tv/platform.h"

#define COMPONENT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes ---------------------------------------------------------- */
typedef int32_t TvResult;

#define TV_S_OK ((TvResult)0)
#define TV_S_FALSE ((TvResult)1)
#define TV_E_NOTIMPL ((TvResult)0x80004001u)
#define TV_E_NOINTERFACE ((TvResult)0x80004002u)
#define TV_E_POINTER ((TvResult)0x80004003u)
#define TV_E_FAIL ((TvResult)0x80004005u)
#define TV_E_OUTOFMEMORY ((TvResult)0x8007000Eu)
#define TV_E_INVALIDARG ((TvResult)0x80070057u)
#define TV_DISP_E_MEMBERNOTFOUND ((TvResult)0x80020003u)
#define TV_DISP_E_TYPEMISMATCH ((TvResult)0x80020005u)
#define TV_DISP_E_UNKNOWNNAME ((TvResult)0x80020006u)
#define TV_DISP_E_EXCEPTION ((TvResult)0x80020009u)
#define TV_DISP_E_OVERFLOW ((TvResult)0x8002000Au)
#define TV_DISP_E_BADPARAMCOUNT ((TvResult)0x8002000Eu)
#define TV_RPC_E_WRONG_THREAD ((TvResult)0x8001010Eu)
#define TV_CLASS_E_CLASSNOTAVAILABLE ((TvResult)0x80040111u)
#define TV_REGDB_E_CLASSNOTREG ((TvResult)0x80040154u)
#define TV_SELFREG_E_TYPELIB ((TvResult)0x80040200u)
#define TV_SELFREG_E_CLASS ((TvResult)0x80040201u)
#define TV_CO_E_DLLNOTFOUND ((TvResult)0x800401F8u)
#define TV_CO_E_ERRORINDLL ((TvResult)0x800401F9u)

/* Short English name of a result code ("unknown DISPID", ...); never null. */
COMPONENT_API const char* ComponentErrorText(TvResult code);
/* One line describing the last failure reported on this thread by a function
 * of this layer (or by a control's Invoke); "" when none failed yet. */
COMPONENT_API const char* ComponentLastError(void);
/* Sets the line ComponentLastError answers on this thread (null gives "");
 * for server libraries that describe their own failures. */
COMPONENT_API void ComponentSetLastError(const char* text);

/* ---- Class, interface and library identifiers ------------------------------ */
typedef struct TvGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} TvGuid;

/* Writes the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38
 * characters and a NUL) into out[39]. */
COMPONENT_API void GuidToText(const TvGuid* guid, char out[39]);
/* Reads the registry form (braces required, hex digits of either case);
 * returns 1, or 0 for any other text. */
COMPONENT_API int32_t GuidFromText(const char* text, TvGuid* guid);

/* ---- Automation variants ---------------------------------------------------- */
/* Variant types: the values of the Automation VARTYPE they stand for. */
enum {
  TV_VT_EMPTY = 0,
  TV_VT_I2 = 2,        /* 16-bit signed integer ("short") */
  TV_VT_I4 = 3,        /* 32-bit signed integer ("long") */
  TV_VT_R8 = 5,        /* 64-bit float ("double") */
  TV_VT_BSTR = 8,      /* OleStr */
  TV_VT_BOOL = 11,     /* Automation boolean: TV_VARIANT_TRUE or TV_VARIANT_FALSE */
  TV_VT_BYREF = 0x4000 /* flag: the variant holds a pointer to a value of that type */
};
#define TV_VARIANT_TRUE ((int16_t)-1)
#define TV_VARIANT_FALSE ((int16_t)0)

typedef struct TvVariant {
  uint16_t vt;
  union {
    int16_t iVal;
    int32_t lVal;
    double dblVal;
    int16_t boolVal;
    OleStr bstrVal; /* owned by the variant: VariantClear frees it */
    int16_t* piVal; /* the by-reference forms point at the caller's storage */
    int32_t* plVal;
    double* pdblVal;
    int16_t* pboolVal;
    OleStr* pbstrVal;
  };
} TvVariant;

/* Makes *v empty (TV_VT_EMPTY) without looking at what it held. */
COMPONENT_API void VariantInit(TvVariant* v);
/* Frees what *v owns (the string of a TV_VT_BSTR) and makes it empty. */
COMPONENT_API TvResult VariantClear(TvVariant* v);
/* Clears *dest and makes it a copy of *src (a new string for TV_VT_BSTR; the
 * pointer itself for a by-reference variant). */
COMPONENT_API TvResult VariantCopy(TvVariant* dest, const TvVariant* src);

/* ---- Type information ------------------------------------------------------- */
typedef struct TvMethodInfo {
  const char* name;              /* as the interface spells it */
  int32_t dispid;                /* dispatch identifier */
  uint16_t resultType;           /* TV_VT_*; TV_VT_EMPTY when nothing is returned */
  uint16_t paramCount;           /* number of parameters */
  const uint16_t* paramTypes;    /* paramCount TV_VT_* values, TV_VT_BYREF for pointers */
  const char* const* paramNames; /* paramCount names */
} TvMethodInfo;

typedef struct TvInterfaceInfo {
  const char* name;       /* "_DLoggerlink", "_DLoggerlinkEvents", ... */
  const char* helpString; /* "Event interface for Loggerlink Control", ... */
  TvGuid iid;
  int32_t methodCount; /* methods (or events) in DISPID order */
  const TvMethodInfo* methods;
} TvInterfaceInfo;

/* Kinds of class a server offers. */
enum { TV_CLASS_CONTROL = 1, TV_CLASS_PROPERTY_PAGE = 2 };

typedef struct TvClassInfo {
  int32_t kind;     /* TV_CLASS_CONTROL or TV_CLASS_PROPERTY_PAGE */
  const char* name; /* coclass name ("Loggerlink") or C++ class name */
  TvGuid clsid;
  const char* progId;              /* "LOGGERLINK.LoggerlinkCtrl.1" */
  const char* typeName;            /* string resource 1 or 2: "Loggerlink Control" */
  const char* caption;             /* a property page's caption ("General"); null for a control */
  const char* threadingModel;      /* "Apartment" */
  uint32_t miscStatus;             /* OLEMISC flags of a control */
  uint32_t controlFlags;           /* TV_CONTROL_* flags */
  int32_t toolboxBitmap;           /* bitmap resource id shown in a toolbox */
  const TvInterfaceInfo* dispatch; /* default dispatch interface; null for a page */
  const TvInterfaceInfo* events;   /* default source interface; null for a page */
} TvClassInfo;

/* Control flags: the control asks to be activated without a window. */
enum { TV_CONTROL_WINDOWLESS = 1 };

typedef struct TvTypeLibInfo {
  TvGuid libid;
  const char* name;       /* "LOGGERLINKLib" */
  const char* helpString; /* description of the library */
  const char* helpFile;   /* "Loggerlink.hlp" */
  uint16_t majorVersion;
  uint16_t minorVersion;
  uint32_t lcid; /* locale: 0x409 */
} TvTypeLibInfo;

/* DISPID of a method (or event) by name, compared without regard to ASCII
 * case; TV_DISP_E_UNKNOWNNAME when the interface has no such name. */
COMPONENT_API TvResult DispatchFindName(const TvInterfaceInfo* iface, const char* name,
                                        int32_t* dispid);
/* The method of a DISPID, or null. */
COMPONENT_API const TvMethodInfo* DispatchFindMethod(const TvInterfaceInfo* iface, int32_t dispid);
/* Checks argCount arguments (first parameter first) against the method and
 * writes into out[] the values the method receives: by-value parameters are
 * converted from any of I2, I4, R8 and BOOL (a double is rounded to the
 * nearest integer, halves to even; a value out of range gives
 * TV_DISP_E_OVERFLOW) or taken through a pointer when the argument is given
 * by reference; a string parameter takes only a string; a by-reference
 * parameter takes only a non-null pointer of exactly its type. The strings
 * in out[] are the callers' (out[] owns nothing). On failure *argErr (may be
 * null) is the index of the faulty argument. */
COMPONENT_API TvResult DispatchPrepareArguments(const TvMethodInfo* method, const TvVariant* args,
                                                int32_t argCount, TvVariant* out, int32_t* argErr);

/* ---- Objects: controls and property pages ----------------------------------- */
typedef struct TvControl TvControl;
struct _cairo; /* cairo_t */

/* Receives the events of an object: dispid and argCount arguments, first
 * parameter first. Runs synchronously on the object's thread, from inside
 * the method that fires it; it may call back into the object. */
typedef void (*TvEventSink)(void* user, int32_t dispid, const TvVariant* args, int32_t argCount);

/* The binary interface every object carries; hosts call it through the
 * Control* functions below. */
typedef struct TvControlVtbl {
  uint32_t (*AddRef)(TvControl* self);
  uint32_t (*Release)(TvControl* self);
  const TvClassInfo* (*GetClassInfo)(TvControl* self);
  TvResult (*Invoke)(TvControl* self, int32_t dispid, const TvVariant* args, int32_t argCount,
                     TvVariant* result, int32_t* argErr);
  TvResult (*Advise)(TvControl* self, TvEventSink sink, void* user, uint32_t* cookie);
  TvResult (*Unadvise)(TvControl* self, uint32_t cookie);
  TvResult (*Draw)(TvControl* self, struct _cairo* cr, int32_t x, int32_t y, int32_t width,
                   int32_t height);
} TvControlVtbl;

struct TvControl {
  const TvControlVtbl* vtbl;
};

/* Adds or drops a reference; the object is destroyed when the last one goes.
 * Return the new count (0 for null). */
COMPONENT_API uint32_t ControlAddRef(TvControl* control);
COMPONENT_API uint32_t ControlRelease(TvControl* control);
/* The class of an object; null for null. */
COMPONENT_API const TvClassInfo* ControlGetClassInfo(TvControl* control);
/* DISPID of a method of the object's dispatch interface by name. */
COMPONENT_API TvResult ControlGetIDOfName(TvControl* control, const char* name, int32_t* dispid);
/* Calls method dispid with argCount arguments (first parameter first, see
 * DispatchPrepareArguments). *result (may be null) is made empty without
 * being freed, then receives the method's result (a string result belongs to
 * the caller, who frees it with VariantClear). TV_DISP_E_MEMBERNOTFOUND for an unknown DISPID,
 * TV_DISP_E_BADPARAMCOUNT for a wrong argument count, TV_DISP_E_TYPEMISMATCH
 * or TV_DISP_E_OVERFLOW with *argErr = the argument's index,
 * TV_RPC_E_WRONG_THREAD from another thread than the creator's. */
COMPONENT_API TvResult ControlInvoke(TvControl* control, int32_t dispid, const TvVariant* args,
                                     int32_t argCount, TvVariant* result, int32_t* argErr);
/* Connects an event sink; *cookie identifies the connection. */
COMPONENT_API TvResult ControlAdvise(TvControl* control, TvEventSink sink, void* user,
                                     uint32_t* cookie);
/* Ends a connection; TV_E_INVALIDARG for an unknown cookie. */
COMPONENT_API TvResult ControlUnadvise(TvControl* control, uint32_t cookie);
/* Paints the object into a cairo context (cairo_t*); x, y, width, height:
 * the object's area in the context's user units (pixels of an image
 * surface). */
COMPONENT_API TvResult ControlDraw(TvControl* control, struct _cairo* cr, int32_t x, int32_t y,
                                   int32_t width, int32_t height);

/* ---- Class factories and the entry points of a server library --------------- */
typedef struct TvClassFactory TvClassFactory;
typedef struct TvClassFactoryVtbl {
  uint32_t (*AddRef)(TvClassFactory* self);
  uint32_t (*Release)(TvClassFactory* self);
  /* A new object of the factory's class with one reference in *object. */
  TvResult (*CreateInstance)(TvClassFactory* self, TvControl** object);
  /* lock != 0 keeps the server library loaded until a matching unlock. */
  TvResult (*LockServer)(TvClassFactory* self, int32_t lock);
} TvClassFactoryVtbl;
struct TvClassFactory {
  const TvClassFactoryVtbl* vtbl;
};

/* Interfaces that DllGetClassObject hands out. */
COMPONENT_API extern const TvGuid TV_IID_IUnknown;
COMPONENT_API extern const TvGuid TV_IID_IClassFactory;

/* The four entry points every server library exports:
 *   TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory);
 *     the class factory of clsid (iid TV_IID_IClassFactory or TV_IID_IUnknown);
 *     TV_CLASS_E_CLASSNOTAVAILABLE for a class it does not serve.
 *   TvResult DllCanUnloadNow(void);  TV_S_OK when no object or lock is alive, else TV_S_FALSE.
 *   TvResult DllRegisterServer(void);  TvResult DllUnregisterServer(void);
 *     TV_S_OK, TV_SELFREG_E_TYPELIB or TV_SELFREG_E_CLASS. */
typedef TvResult (*TvDllGetClassObjectFn)(const TvGuid* clsid, const TvGuid* iid, void** factory);
typedef TvResult (*TvDllCanUnloadNowFn)(void);
typedef TvResult (*TvDllRegisterServerFn)(void);

/* ---- Registry file ---------------------------------------------------------- */
/* Sets the registry file used by registration and CreateControl (UTF-8 path;
 * null or "" restores the default, $XDG_DATA_HOME/tavrel/components.reg,
 * else ~/.local/share/tavrel/components.reg). */
COMPONENT_API void ComponentSetRegistryPath(const char* path);
/* Writes the registry file path in force into out[cap]; returns its length,
 * or -1 when it does not fit. */
COMPONENT_API int32_t ComponentGetRegistryPath(char* out, int32_t cap);

/* What a server library registers: its type library and its classes. */
typedef struct TvServerRegistration {
  const TvTypeLibInfo* typeLib;
  int32_t classCount;
  const TvClassInfo* const* classes;
} TvServerRegistration;

/* Registration done by a server's DllRegisterServer: first the type library
 * (and its interfaces), then the classes and their ProgIDs, each recorded
 * with the path of the library that holds addressInLibrary. Results TV_S_OK,
 * TV_SELFREG_E_TYPELIB when the type library cannot be recorded,
 * TV_SELFREG_E_CLASS when the classes cannot. */
COMPONENT_API TvResult ComponentRegisterServer(const TvServerRegistration* server,
                                               const void* addressInLibrary);
/* Removes the type library's registration (TV_SELFREG_E_TYPELIB when it was
 * not registered or cannot be removed), then the classes'
 * (TV_SELFREG_E_CLASS when they cannot be removed). */
COMPONENT_API TvResult ComponentUnregisterServer(const TvServerRegistration* server);

/* Loads a server library (it stays loaded, as for CreateControl) and calls
 * its DllRegisterServer (or DllUnregisterServer) as an installer does. TV_CO_E_DLLNOTFOUND when it
 * cannot be loaded, TV_CO_E_ERRORINDLL when it lacks the entry point,
 * otherwise the entry point's result. */
COMPONENT_API TvResult ComponentRegisterLibrary(const char* libraryPath);
COMPONENT_API TvResult ComponentUnregisterLibrary(const char* libraryPath);

/* A class as the registry file records it. */
typedef struct TvClassRecord {
  char clsid[39];
  char progId[128];
  char typeName[128];
  char library[1024]; /* path of the server library */
  char threadingModel[32];
  char typeLib[39];  /* libid, "" when none */
  char version[16];  /* type library version, "1.0" */
  int32_t isControl; /* 1 for a control, 0 otherwise */
} TvClassRecord;

/* Number of classes recorded in the registry file (0 when it is absent). */
COMPONENT_API int32_t ComponentClassCount(void);
/* The index-th class (in the order of their CLSIDs); TV_E_INVALIDARG for an
 * index out of range. */
COMPONENT_API TvResult ComponentGetClass(int32_t index, TvClassRecord* record);
/* The class registered under a ProgID; TV_REGDB_E_CLASSNOTREG when none. */
COMPONENT_API TvResult ComponentFindClass(const char* progId, TvClassRecord* record);

/* ---- Creating controls ------------------------------------------------------ */
/* Creates an object by its ProgID: finds its class and library in the
 * registry file, loads the library (once per process), asks its
 * DllGetClassObject for the class factory and creates the object.
 * TV_REGDB_E_CLASSNOTREG for a ProgID or class not registered,
 * TV_CO_E_DLLNOTFOUND / TV_CO_E_ERRORINDLL for a library that cannot be
 * loaded or lacks DllGetClassObject, otherwise the factory's result. */
COMPONENT_API TvResult CreateControl(const char* progId, TvControl** control);
/* Unloads the loaded server libraries whose DllCanUnloadNow says TV_S_OK;
 * returns how many were unloaded. */
COMPONENT_API int32_t ComponentFreeUnusedLibraries(void);

/* ---- Dialogs ---------------------------------------------------------------- */
typedef struct TvDialog {
  const char* title;  /* "About Varioport Control" */
  const char* text;   /* lines separated by line feeds */
  const char* button; /* caption of the default button: "OK" */
  int32_t icon;       /* icon resource id of the object, 0 for none */
  int32_t width;      /* dialog units */
  int32_t height;     /* dialog units */
  int32_t fontPoints; /* points */
} TvDialog;
typedef void (*TvDialogHandler)(const TvDialog* dialog, void* user);

/* Installs the handler that shows the objects' dialogs modally; null
 * restores the default, which shows the title and text through the
 * platform's message handler (PlatformMessageBox). */
COMPONENT_API void ComponentSetDialogHandler(TvDialogHandler handler, void* user);
/* Shows a dialog through the installed handler; returns when it is closed. */
COMPONENT_API void ComponentShowDialog(const TvDialog* dialog);

#ifdef __cplusplus
}
#endif

#endif
