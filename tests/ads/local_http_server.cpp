// The house-ad tests talk to the same small local server as the HTTP client's tests;
// the game's test program builds it from there.
#include "engine/net/local_http_server.cpp"
