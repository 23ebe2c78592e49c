#pragma once
// The braille display through BRLTTY's BrlAPI. Every BrlAPI call runs on one
// thread of its own: a server that accepts the connection but never answers
// blocks only that thread, never start-up or a key. With no server, or when
// the connection breaks, it says so once on standard error and tries again
// every few seconds; the program meanwhile works as without braille.
#include "braille_display/braille_link.h"

#include <chrono>
#include <memory>
#include <thread>

class BrlapiLink : public BrailleLink {
public:
    // windowId: the program's X window, so that the server shows this
    // program only while its window has the focus and gives the display back
    // to other clients (a screen reader) otherwise; 0 takes the display the
    // default way. The server comes from BRLAPI_HOST and BRLAPI_AUTH.
    explicit BrlapiLink(unsigned long windowId,
                        std::chrono::milliseconds retryInterval = std::chrono::seconds(3));
    // Stops the connection thread; a thread stuck in a hung server is left
    // behind after a short wait rather than holding up the end.
    ~BrlapiLink() override;

    void Start(QObject* receiver, Events events) override;
    void Show(const BrailleCells& cells) override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
