/*
 * The parser's thread fills a batch with members, copying their texts into one shared buffer. Each
 * full batch of kBatch members goes on a queue that a second thread drains, checking and storing
 * every member through the one TMemberCheck, in order. At most kQueued batches wait at a time, and
 * emptied batches are kept as spares for reuse. The worker's first fault is kept and rethrown on
 * the parser's thread at the next hand-over or wait. Where no thread can start, each batch is
 * checked on the parser's thread as it fills.
 */
#include "session/SessionBatches.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace orbitula {

namespace {

// Batches in flight: enough that the parser seldom waits for a worker
// the machine's other work holds up, few enough to stay at a few megabytes.
constexpr std::size_t kBatch = 2048;
// HandOver blocks the parser while this many batches are queued, which caps memory.
constexpr std::size_t kQueued = 6;

}  // namespace

// Only entries of kind Text get room in the buffer, and places past them keep zero offset and
// length, so they read back as empty views. Example: texts "1,5" and "2" give Text "1,52", offsets
// 0 and 3, lengths 3 and 1.
void TMemberBatch::Append(const TMemberRead& member)
{
    TPlace& place = Members.emplace_back();
    // Clamped at 5 so a larger count fits the byte while still exceeding the four places.
    place.Count = static_cast<std::uint8_t>(std::min<std::size_t>(member.Count, 5));
    place.Kinds = member.Kinds;
    for (std::size_t i = 0; i < 4 && i < member.Count; ++i) {
        if (member.Kinds[i] != TMemberRead::Text) continue;
        place.Offset[i] = static_cast<std::uint32_t>(Text.size());
        place.Length[i] = static_cast<std::uint32_t>(member.Texts[i].size());
        Text += member.Texts[i];
    }
}

TListReader::TListReader(char16_t fileSeparator, TSequenceStore::TFirst first, std::vector<TSeparatorRun> runs)
    : m_check(fileSeparator, first, std::move(runs))
{
}

// A worker exists only once a batch was handed over. m_stop is set under the lock so Work's wait
// sees it; the worker then returns even with batches still queued.
TListReader::~TListReader()
{
    if (!m_worker.joinable()) return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

// Finish runs first, so a fault of an earlier member is thrown from it before this refusal;
// m_pushed numbers the member in the message.
void TListReader::Refuse(const char* reason)
{
    Finish();
    FailSession(TMemberCheck::Damaged(m_pushed) + reason);
}

// The parser's thread reads the members while a second one checks and
// stores them, a batch at a time, in their order.
void TListReader::Push(const TMemberRead& member)
{
    m_filling.Append(member);
    ++m_pushed;
    if (m_filling.Members.size() == kBatch) HandOver();
}

// Runs once. The partly filled batch is checked here, after the worker has drained the queue, so
// members are still stored in order.
void TListReader::Finish()
{
    if (m_finished) return;
    m_finished = true;
    WaitForWorker();
    for (std::size_t i = 0; i < m_filling.Members.size(); ++i) m_check.Add(m_filling[i]);
    m_filling.Clear();
}

void TListReader::WaitForWorker()
{
    if (!m_worker.joinable()) return;
    std::unique_lock lock(m_mutex);
    // m_busy covers a batch already taken off the queue but still being checked.
    m_done.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_error; });
    if (m_error) {
        m_finished = true;  // what follows the fault is never stored
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
}

void TListReader::HandOver()
{
    // The thread starts lazily at the first full batch, so a list under kBatch members is checked
    // entirely in Finish.
    if (!m_worker.joinable() && !m_alone) {
        try {
            m_worker = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            m_alone = true;  // no threads here (the WebAssembly module): checked in turn
        }
    }
    if (m_alone) {
        try {
            for (std::size_t i = 0; i < m_filling.Members.size(); ++i) m_check.Add(m_filling[i]);
        } catch (...) {
            m_finished = true;
            throw;
        }
        m_filling.Clear();
        return;
    }
    {
        std::unique_lock lock(m_mutex);
        // A worker fault also ends the wait, so the parser never blocks behind a stopped worker.
        m_done.wait(lock, [this] { return m_queue.size() < kQueued || m_error; });
        if (m_error) {
            m_finished = true;
            std::rethrow_exception(std::exchange(m_error, nullptr));
        }
        m_queue.push_back(std::move(m_filling));
        // A cleared spare is reused so its buffers need not be allocated again.
        if (m_spare.empty()) {
            m_filling = TMemberBatch();
        } else {
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    m_wake.notify_one();
}

// The lock is released while a batch is checked, so the parser can queue more meanwhile. m_busy is
// set before unlocking so WaitForWorker does not take an empty queue for done.
void TListReader::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stop; });
        if (m_stop) return;  // the reader is given up
        TMemberBatch batch = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            for (std::size_t i = 0; i < batch.Members.size(); ++i) m_check.Add(batch[i]);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_busy = false;
        batch.Clear();
        m_spare.push_back(std::move(batch));
        if (error) {
            m_error = error;
            // Queued batches are dropped so nothing after the fault is stored; the notify wakes
            // HandOver or WaitForWorker to rethrow it.
            m_queue.clear();
        }
        m_done.notify_one();
        if (error) return;
    }
}

}  // namespace orbitula
