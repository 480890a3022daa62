#include "game/services/UploadClient.h"

UploadClient::~UploadClient() {
    unregister();
}

UploadClient& UploadClient::on(eng::Object& obj) {
    UploadClient* client = obj.get<UploadClient>();
    if (!client) client = &obj.add<UploadClient>();
    // Awake waits while the object is hidden; the polling must not, or a request never ends.
    client->registerOnce();
    return *client;
}

void UploadClient::awake() {
    registerOnce();
}

void UploadClient::registerOnce() {
    if (engine_) return;
    engine_ = &object().engine();
    engine_->addSystem(this);
}

void UploadClient::onDestroy() {
    unregister();
}

void UploadClient::unregister() {
    if (!engine_) return;
    engine_->removeSystem(this);
    engine_ = nullptr;
}
