/*
 * Manages a desktop voice's numbered streams on the GUI thread and hands the back-end one stream
 * at a time. Speak numbers and queues a stream. Advance then makes the head the current stream,
 * fires its start, and either ends it at once (empty text or no back-end) or calls BeginCurrent.
 * The back-end's done() comes back to the GUI thread as Finished, which ends the stream and
 * advances again. m_lastEnded, the highest number ended so far, tells a synchronous Speak when to
 * return.
 */
#include "speech/engines/stream_voice.h"

#include "speech/audio/speech_transcript.h"
#include "speech/engines/gui_post.h"

#include <QCoreApplication>
#include <vector>

namespace {
// Resets a flag however the scope is left (a handler may throw).
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};
} // namespace

StreamVoice::StreamVoice(std::unique_ptr<VoiceBackend> backend) : m_backend(std::move(backend)) {}

StreamVoice::~StreamVoice() {
    if (m_backend && m_current) m_backend->Cancel();
}

HRESULT StreamVoice::SetEventInterests(long interests) {
    m_interests = interests;
    return S_OK;
}

void StreamVoice::SetStreamHandlers(StreamEvent onStartStream, StreamEvent onEndStream) {
    m_onStart = std::move(onStartStream);
    m_onEnd = std::move(onEndStream);
}

HRESULT StreamVoice::Speak(const QString& text, long flags, long* streamNumber) {
    // Keeps the voice alive for the whole call, including the event loop below, even if a handler
    // drops every other reference.
    auto keep = shared_from_this();
    const long number = m_nextNumber++;
    if (streamNumber) *streamNumber = number;
    if (flags & SVSFPurgeBeforeSpeak) {
        if (!m_transcriptName.isEmpty()) TranscribeSpeech(m_transcriptName, QStringLiteral("stop"));
        PurgeAll();
    }
    m_queue.push_back(Stream{number, text, (flags & SVSFIsXML) != 0, false});
    if (flags & SVSFlagsAsync) {
        ScheduleAdvance();
        return S_OK;
    }
    // Synchronous: an empty stream at the head of the queue ends right here;
    // anything else is waited for while the GUI thread goes on processing events.
    Advance();
    if (!Ended(number)) {
        // The first pass handles pending events without blocking. The loop then sleeps until more
        // events arrive, such as the posted Finished.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        while (!Ended(number))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return S_OK;
}

void StreamVoice::ReplaceBackend(std::unique_ptr<VoiceBackend> backend, bool restartCurrent) {
    std::unique_ptr<VoiceBackend> old = std::move(m_backend);
    m_backend = std::move(backend);
    if (old && m_current) old->Cancel();
    if (!m_current) return;
    // Without a restart, or without a new back-end, Finished is called with the current attempt.
    // That attempt matches, so EndStream fires and the queue advances.
    if (restartCurrent && m_backend)
        BeginCurrent();
    else
        Finished(m_current->number, m_current->attempt);
}

bool StreamVoice::Ended(long number) const {
    return number <= m_lastEnded;
}

void StreamVoice::ScheduleAdvance() {
    // Only one Advance is posted at a time, so several async Speak calls made before it runs share
    // it.
    if (m_advancePosted) return;
    m_advancePosted = true;
    std::weak_ptr<StreamVoice> weak = weak_from_this();
    PostToGuiThread([weak] {
        if (auto voice = weak.lock()) {
            voice->m_advancePosted = false;
            voice->Advance();
        }
    });
}

void StreamVoice::Advance() {
    // A handler run from here may speak again; the loop below picks its stream up.
    if (m_advancing) return;
    auto keep = shared_from_this();
    FlagScope scope(m_advancing);
    while (!m_current && !m_queue.empty()) {
        m_current = m_queue.front();
        m_queue.pop_front();
        FireStart(*m_current);
        if (!m_current) continue; // purged by the StartStream handler
        if (m_current->text.isEmpty() || !m_backend) {
            Stream done = *m_current;
            m_current.reset();
            FireEnd(done);
            continue;
        }
        BeginCurrent();
    }
}

void StreamVoice::BeginCurrent() {
    const long number = m_current->number;
    // Each Begin gets a new attempt number. A done() from an earlier Begin of the same stream,
    // before a restart, then fails to match in Finished.
    const int attempt = ++m_current->attempt;
    std::weak_ptr<StreamVoice> weak = weak_from_this();
    m_backend->Begin(m_current->text, m_current->xml, [weak, number, attempt] {
        // done() may come from any thread, so it is posted to the GUI thread before it touches the
        // voice.
        PostToGuiThread([weak, number, attempt] {
            if (auto voice = weak.lock()) voice->Finished(number, attempt);
        });
    });
}

void StreamVoice::Finished(long number, int attempt) {
    // A stream that was purged, or begun again elsewhere, has ended already.
    if (!m_current || m_current->number != number || m_current->attempt != attempt) return;
    Stream done = *m_current;
    m_current.reset();
    FireEnd(done);
    // When FireEnd ran inside Advance's loop, this call returns at once because m_advancing is
    // set, and the outer loop takes the next stream.
    if (!m_current && !m_queue.empty()) Advance();
}

void StreamVoice::PurgeAll() {
    std::vector<Stream> purged;
    if (m_current) {
        if (m_backend) m_backend->Cancel();
        purged.push_back(*m_current);
        m_current.reset();
    }
    purged.insert(purged.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    for (Stream& stream : purged) {
        // Streams that never reached Advance get their StartStream here, so each purged stream
        // still fires one start and one end.
        if (!stream.started) FireStart(stream);
        FireEnd(stream);
    }
}

void StreamVoice::FireStart(Stream& stream) {
    stream.started = true;
    if ((m_interests & SVEStartInputStream) && m_onStart) m_onStart(stream.number, 0);
}

void StreamVoice::FireEnd(const Stream& stream) {
    if (stream.number > m_lastEnded) m_lastEnded = stream.number;
    if ((m_interests & SVEEndInputStream) && m_onEnd) m_onEnd(stream.number, 0);
}
