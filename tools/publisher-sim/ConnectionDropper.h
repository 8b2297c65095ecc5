#pragma once
// Drops the connection a request arrived on, so that the client gets no answer at all.
//
// The HTTP library hands handlers no socket, so the socket is found among the process's open
// descriptors by its two addresses and shut down (not closed: the library still owns and
// closes the descriptor; its write of the answer then fails and it ends the connection).
// Thread-safety: may be called from any handler thread; calls run one at a time.

#include <httplib.h>

class ConnectionDropper {
 public:
  // False when no socket matched (the connection is gone already).
  static bool drop(const httplib::Request& request);
};
