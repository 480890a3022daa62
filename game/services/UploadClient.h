#pragma once
// The HTTP client of the player event upload. It sits on the bridge's object, so it lives as
// long as the bridge and survives scene changes; while it lives the engine polls it once a
// frame, before the routines that wait for its requests resume.
#include "engine/core/engine.h"
#include "engine/net/http.h"

class UploadClient : public eng::Component, public eng::System {
  public:
    UploadClient() = default;
    ~UploadClient() override;

    // The client on `obj`, added the first time it is asked for.
    static UploadClient& on(eng::Object& obj);

    eng::net::HttpClient& http() { return http_; }

    void awake() override;
    void onDestroy() override;
    void poll() override { http_.poll(); }

  private:
    void registerOnce();
    void unregister();

    eng::net::HttpClient http_;
    eng::Engine* engine_ = nullptr;
};
