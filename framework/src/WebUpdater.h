#pragma once

#include <string>

#include "Thread.h"

class Framework;

// The worker that carries one request of the game to the web: an update check, a tell-a-friend
// message or a usage report. Its body transfers nothing and ends at once, so the response stays
// empty and the result code 0 (failure). The framework owns the worker (see
// Framework::CreateNewWebUpdater); its members are read only once IsRunning is false.
class WebUpdater : public Thread {
public:
    // Request kinds.
    static constexpr int kUpdateCheck = 0;
    static constexpr int kTellAFriend = 1;
    static constexpr int kTrackerReport = 3;

    // Keeps the request and starts the body at once.
    WebUpdater(Framework* framework, int kind, const std::string& first, const std::string& second);
    // Waits for the body, which runs on this object, to return.
    ~WebUpdater() override;

    int OnExecute() override;
    virtual std::string GetUpdaterResponse();

    // 0 means failure.
    int _resultCode = 0;
    // The text the shell puts into its failure line.
    std::string _message;
    // The answer text.
    std::string _response;
    int _requestKind;
    // Kind 1: the sender's address; kind 3: the report text; kind 0: empty.
    std::string _firstText;
    // Kind 1: the friend's address; otherwise empty.
    std::string _secondText;
};
