// libcurl, opened at its first use instead of by the dynamic loader at start. libcurl brings
// about thirty libraries (TLS, Kerberos, LDAP, IDN, compression ...) whose mapping and set-up
// would otherwise come before main() on every launch, and the launch needs none of them: the
// first use is the HTTP worker's, off the main thread. The app calls libcurl's own functions;
// these definitions, which stand in for the library at link time, open it once and pass each
// call on unchanged.
//
// Contract: the first call opens "libcurl.so.4"; a library or function that cannot be found ends
// the process with a line on standard error, as the dynamic loader would have at start.
// Thread-safety: any thread; the library is opened once.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#if defined(__clang__)
// curl.h makes an enum the last named parameter of the variadic functions, as libcurl's own
// definitions have it; its values fit an int, so va_start after it is sound.
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

[[noreturn]] void unavailable(const char* what) {
  std::fprintf(stderr, "libcurl: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void* library() {
  static void* const handle = [] {
    void* opened = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (opened == nullptr) unavailable(dlerror());
    return opened;
  }();
  return handle;
}

template <typename Function>
Function resolve(const char* name) {
  void* found = dlsym(library(), name);
  if (found == nullptr) unavailable(dlerror());
  return reinterpret_cast<Function>(found);
}

// The library's function of the same name as the one being defined, found once.
#define REAL(name) static const auto real = resolve<decltype(&name)>(#name)

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  REAL(curl_global_init);
  return real(flags);
}

CURL* curl_easy_init(void) {
  REAL(curl_easy_init);
  return real();
}

void curl_easy_cleanup(CURL* handle) {
  REAL(curl_easy_cleanup);
  real(handle);
}

// The one argument after the option has the option's type: curl numbers options by type.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  REAL(curl_easy_setopt);
  va_list arguments;
  va_start(arguments, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = real(handle, option, va_arg(arguments, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    code = real(handle, option, va_arg(arguments, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    code = real(handle, option, va_arg(arguments, void (*)(void)));
  } else if (option < CURLOPTTYPE_BLOB) {
    code = real(handle, option, va_arg(arguments, curl_off_t));
  } else {
    code = real(handle, option, va_arg(arguments, void*));
  }
  va_end(arguments);
  return code;
}

// Every kind of information is answered through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  REAL(curl_easy_getinfo);
  va_list arguments;
  va_start(arguments, info);
  void* const answer = va_arg(arguments, void*);
  va_end(arguments);
  return real(handle, info, answer);
}

const char* curl_easy_strerror(CURLcode code) {
  REAL(curl_easy_strerror);
  return real(code);
}

void curl_free(void* pointer) {
  REAL(curl_free);
  real(pointer);
}

CURLM* curl_multi_init(void) {
  REAL(curl_multi_init);
  return real();
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  REAL(curl_multi_add_handle);
  return real(multi, handle);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  REAL(curl_multi_remove_handle);
  return real(multi, handle);
}

CURLMcode curl_multi_perform(CURLM* multi, int* runningHandles) {
  REAL(curl_multi_perform);
  return real(multi, runningHandles);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extraFds[], unsigned int extraCount, int timeoutMs,
                          int* ready) {
  REAL(curl_multi_poll);
  return real(multi, extraFds, extraCount, timeoutMs, ready);
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  REAL(curl_multi_wakeup);
  return real(multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* messagesLeft) {
  REAL(curl_multi_info_read);
  return real(multi, messagesLeft);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
  REAL(curl_slist_append);
  return real(list, text);
}

void curl_slist_free_all(struct curl_slist* list) {
  REAL(curl_slist_free_all);
  real(list);
}

CURLU* curl_url(void) {
  REAL(curl_url);
  return real();
}

void curl_url_cleanup(CURLU* handle) {
  REAL(curl_url_cleanup);
  real(handle);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart part, char** text, unsigned int flags) {
  REAL(curl_url_get);
  return real(handle, part, text, flags);
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart part, const char* text, unsigned int flags) {
  REAL(curl_url_set);
  return real(handle, part, text, flags);
}

}  // extern "C"
