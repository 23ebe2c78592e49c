#pragma once
// What Program/Start needs from the window that hosts the run: the main
// window implements it, tests give a stand-in.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Disables (false) or enables again (true) the menu items that must not
    // be used while the built-in program runs.
    virtual void SetRunMenuEnabled(bool enabled) = 0;
    // Whether the desktop voice is selected; the chosen voice is then not
    // made ready before the run.
    virtual bool UsesDesktopVoice() const = 0;
};

// Disables the host's run menu items for its lifetime and enables them again
// however the run ends, so an error never leaves the user only Exit.
class RunMenuLock {
public:
    explicit RunMenuLock(RunHost& host) : m_host(host) { m_host.SetRunMenuEnabled(false); }
    ~RunMenuLock() { m_host.SetRunMenuEnabled(true); }
    RunMenuLock(const RunMenuLock&) = delete;
    RunMenuLock& operator=(const RunMenuLock&) = delete;

private:
    RunHost& m_host;
};
