// The stand-in unit's thread: gathers requests from the pseudo-terminal, answers
// them (paced at the wire rate on request, with the faults asked for) and streams
// live frames; see unit_sim.h.
#include "tools/unit-sim/unit_sim.h"

#include <algorithm>

#include "tools/unit-sim/unit_state.h"

namespace unitsim {

namespace {

using std::chrono::microseconds;

// The longest one read of the pseudo-terminal waits, so the serving loop sees Stop, an unplug
// request and a due stream frame within about 2 ms.
constexpr int64_t READ_WAIT_US = 2000;
constexpr int64_t WRITE_WAIT_US = 200000;
// A request whose bytes stop coming for longer than this is dropped by ServeOnce.
constexpr auto PARTIAL_REQUEST_LIMIT = std::chrono::milliseconds(50);
// SendRaw waits at most this long for its bytes to reach the program's receive queue.
constexpr auto RAW_DELIVERY_LIMIT = std::chrono::milliseconds(200);
// StreamSpent checks the silent fault against this command, so silence aimed at another command
// leaves the stream running.
constexpr uint8_t START_STREAM_COMMAND = 0x20;

// Gives the wire time of a number of bytes, truncated by duration_cast; 27 bytes take 27 x 86.81 =
// 2343.75 us.
Clock::duration WireTime(size_t bytes) {
    std::chrono::duration<double, std::micro> wire(static_cast<double>(bytes) * BYTE_TIME_US);
    return std::chrono::duration_cast<Clock::duration>(wire);
}

// Closes under the lock, so SendRaw and the getters never see an open pseudo-terminal flagged as
// unplugged.
void DoUnplug(UnitSim::State& s) {
    std::lock_guard<std::mutex> hold(s.lock);
    plat::ClosePtyMaster(&s.pty);
    s.unplugged = true;
    s.streaming = false;
}

// Paced: byte i leaves no sooner than i byte times after the first, catching up
// at once when the thread woke late.
void WriteOut(UnitSim::State& s, const std::vector<uint8_t>& bytes, bool pace) {
    if (!pace) {
        plat::PtyWrite(&s.pty, bytes.data(), bytes.size(), WRITE_WAIT_US);
        return;
    }
    Clock::time_point start = Clock::now();
    size_t sent = 0;
    while (sent < bytes.size() && !s.stop) {
        // Bytes due so far are the whole byte times since start, plus one; 300 us in, 300 / 86.8
        // gives 3, so bytes 0..3 may be out.
        size_t due = std::min(bytes.size(), static_cast<size_t>((Clock::now() - start) / WireTime(1)) + 1);
        // A failed write ends the reply; the rest is never sent.
        if (due > sent && plat::PtyWrite(&s.pty, bytes.data() + sent, due - sent, WRITE_WAIT_US) < 0) return;
        sent = std::max(sent, due);
        // Sleeps until the slot of byte index sent; checking s.stop each pass lets Stop end a long
        // paced reply midway.
        if (sent < bytes.size()) std::this_thread::sleep_until(start + WireTime(sent));
    }
}

// An onlyCommand of 0 aims the faults at every command.
bool FaultsApply(const Faults& faults, uint8_t command) {
    return faults.onlyCommand == 0 || faults.onlyCommand == command;
}

// The bytes that go out for a reply, after the faults. Called with the lock held.
std::vector<uint8_t> ShapeReply(UnitSim::State& s, uint8_t command, std::optional<std::vector<uint8_t>> data,
                                int* delayMs) {
    *delayMs = 0;
    // A queued replacement goes out before any fault and even for a request ActOnRequest leaves
    // unanswered, with no delay; bad checksums and unplugging return earlier and never use one up.
    if (!s.replacements.empty()) {
        std::vector<uint8_t> bytes = std::move(s.replacements.front());
        s.replacements.pop_front();
        return bytes;
    }
    const Faults& faults = s.options.faults;
    if (!data || (FaultsApply(faults, command) && faults.silent)) return {};
    std::vector<uint8_t> reply = FrameReply(*data);
    if (!FaultsApply(faults, command)) return reply;
    *delayMs = faults.delayMs;
    // Noise goes before the prefix, so cutAfter counts the noise bytes too: with 2 noise bytes and
    // cutAfter 3, only the noise and 0x11 go out.
    reply.insert(reply.begin(), faults.noise.begin(), faults.noise.end());
    // A cutAfter of 0 leaves an empty reply, which HandleRequest does not write.
    if (faults.cutAfter >= 0 && static_cast<size_t>(faults.cutAfter) < reply.size()) reply.resize(faults.cutAfter);
    return reply;
}

void LogRequest(UnitSim::State& s, const Request& request) {
    // Keeps the log at REQUEST_LOG_LIMIT by dropping the oldest entry; received still counts every
    // request.
    if (s.requests.size() == REQUEST_LOG_LIMIT) s.requests.pop_front();
    s.requests.push_back(request);
    s.received++;
}

bool Paced(UnitSim::State& s) {
    std::lock_guard<std::mutex> hold(s.lock);
    return s.options.pace;
}

// Logs the request and gives the bytes of its reply, with the delay and pacing that
// go with them. Called with the lock held.
std::vector<uint8_t> AnswerRequest(UnitSim::State& s, const std::vector<uint8_t>& bytes, int* delayMs, bool* pace) {
    Request request = DescribeRequest(bytes);
    LogRequest(s, request);
    // A wrong checksum is logged but neither counted as answered nor acted on.
    if (!request.checksumOk) return {};
    int unplugAfter = s.options.faults.unplugAfter;
    // With unplugAfter 2, the first two good requests are answered and the third only flags the
    // unplug, which Serve carries out on its next pass.
    if (unplugAfter >= 0 && s.answered >= unplugAfter) {
        s.unplugRequested = true;
        return {};
    }
    // Counted before acting, so requests that get no reply still count as answered.
    s.answered++;
    *pace = s.options.pace;
    return ShapeReply(s, request.command, ActOnRequest(s, request), delayMs);
}

// Paced, a request counts as received once its last byte would have come.
void HandleRequest(UnitSim::State& s, const std::vector<uint8_t>& bytes) {
    // Sleeps outside the lock; a 5-byte request is taken about 434 us after its first byte was
    // read.
    if (Paced(s)) std::this_thread::sleep_until(s.firstByteAt + WireTime(bytes.size()));
    std::vector<uint8_t> reply;
    int delayMs = 0;
    bool pace = false;
    {
        // The lock covers only the answer; the delay and the write below run without it, so
        // getters and setters are not held up by a slow reply.
        std::lock_guard<std::mutex> hold(s.lock);
        reply = AnswerRequest(s, bytes, &delayMs, &pace);
    }
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (!reply.empty()) WriteOut(s, reply, pace);
    std::lock_guard<std::mutex> hold(s.lock);
    // Counted even when nothing went out, once any reply is fully written.
    s.handled++;
}

// Gathers bytes into a request: 0x13 0x14 starts one, its command tells its length.
void TakeByte(UnitSim::State& s, uint8_t byte, Clock::time_point now) {
    std::vector<uint8_t>& pending = s.pending;
    // With nothing gathered, only 0x13 starts a request; a second 0x13 right after the first
    // restarts it, so 0x13 0x13 0x14 still synchronises.
    if (pending.empty() || (pending.size() == 1 && byte == 0x13)) {
        pending.assign(byte == 0x13 ? 1 : 0, 0x13);
        s.firstByteAt = s.lastByteAt = now;
        return;
    }
    // After 0x13, any byte but 0x14 or 0x13 drops the start.
    if (pending.size() == 1 && byte != 0x14) {
        pending.clear();
        return;
    }
    pending.push_back(byte);
    s.lastByteAt = now;
    // RequestLength needs the command at index 2; until then, and until the length is reached,
    // bytes only gather.
    if (pending.size() < 3 || pending.size() < RequestLength(pending[2])) return;
    std::vector<uint8_t> request;
    // Swapping empties pending before the reply, so the next byte starts a new request; later
    // bytes of the same read wait until this reply is out.
    request.swap(pending);
    HandleRequest(s, request);
}

// A silent unit streams nothing, and a stream that fell silent as asked sends no
// more frames. Called with the lock held.
bool StreamSpent(const UnitSim::State& s) {
    const Faults& faults = s.options.faults;
    if (faults.silent && FaultsApply(faults, START_STREAM_COMMAND)) return true;
    return faults.streamStopAfter >= 0 && s.streamFrames >= faults.streamStopAfter;
}

void SendStreamFrame(UnitSim::State& s) {
    std::vector<uint8_t> frame;
    bool pace = false;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (!s.streaming || StreamSpent(s) || Clock::now() < s.nextFrameAt) return;
        s.streamFrames++;
        frame = FrameReply(NextLiveFrame(s));
        pace = s.options.pace;
        // The next frame is due one interval after the last due time, but never earlier than now,
        // so a late thread sends one frame, not a backlog.
        s.nextFrameAt = std::max(s.nextFrameAt + microseconds(s.options.streamIntervalUs), Clock::now());
    }
    WriteOut(s, frame, pace);
}

// The read waits until the next frame is due, clamped to 0..2000 us: 700 us left gives a 700 us
// wait, a frame already due gives 0.
int64_t ReadWait(UnitSim::State& s) {
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.streaming || StreamSpent(s)) return READ_WAIT_US;
    auto left = std::chrono::duration_cast<microseconds>(s.nextFrameAt - Clock::now()).count();
    return std::clamp<int64_t>(left, 0, READ_WAIT_US);
}

void ServeOnce(UnitSim::State& s) {
    uint8_t bytes[2048];
    int got = plat::PtyRead(&s.pty, bytes, sizeof bytes, ReadWait(s));
    // A failed read is taken as the port going away and unplugs the unit.
    if (got < 0) {
        DoUnplug(s);
        return;
    }
    Clock::time_point now = Clock::now();
    // Once an unplug is asked for, the rest of this read is dropped.
    for (int i = 0; i < got && !s.unplugRequested; i++) TakeByte(s, bytes[i], now);
    // Checked after each read, and reads wait at most 2 ms, so a stalled request goes soon after
    // 50 ms.
    if (!s.pending.empty() && now - s.lastByteAt > PARTIAL_REQUEST_LIMIT) s.pending.clear();
    // One frame at most per pass, after the requests, so replies and frames interleave.
    SendStreamFrame(s);
}

void Serve(UnitSim::State* s) {
    while (!s->stop) {
        // The unplug itself runs here, between reads, on the serving thread; Unplug and the
        // unplugAfter fault only set the flag.
        if (s->unplugRequested && !s->unplugged) DoUnplug(*s);
        // Once unplugged, the thread idles in 2 ms steps until Stop.
        if (s->unplugged) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        ServeOnce(*s);
    }
}

}  // namespace

UnitSim::UnitSim(const Options& options) : state_(std::make_unique<State>()) {
    state_->options = options;
    // Each block starts as PatternImage or as BLOCK_SIZES[b] bytes of 0xFF.
    for (int b = 0; b < BLOCK_COUNT; b++)
        state_->images[b] =
            options.patternImages ? PatternImage(static_cast<Block>(b)) : std::vector<uint8_t>(BLOCK_SIZES[b], 0xFF);
    InitFirmwareState(&state_->firmware);
}

UnitSim::~UnitSim() {
    Stop();
}

bool UnitSim::Start() {
    State& s = *state_;
    // A second Start while running only reports success.
    if (s.running) return true;
    if (!plat::OpenPtyMaster(&s.pty)) return false;
    s.stop = false;
    s.engineTime = Clock::now();
    s.running = true;
    // The thread starts last, after stop, engineTime and running are set.
    s.thread = std::thread(Serve, &s);
    return true;
}

void UnitSim::Stop() {
    State& s = *state_;
    if (!s.running) return;
    s.stop = true;
    // Join returns once Serve sees stop, at most one read wait or one paced byte later.
    s.thread.join();
    plat::ClosePtyMaster(&s.pty);
    s.running = false;
}

const char* UnitSim::DevicePath() const {
    return state_->pty.devicePath;
}

void UnitSim::SetIdentity(const Identity& identity) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->options.identity = identity;
}

void UnitSim::SetFaults(const Faults& faults) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->options.faults = faults;
}

void UnitSim::SetPace(bool pace) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->options.pace = pace;
}

void UnitSim::SetStreamInterval(int microsecondsApart) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->options.streamIntervalUs = microsecondsApart;
}

void UnitSim::SetStreamStartDelay(int microsecondsAfter) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->options.streamStartDelayUs = microsecondsAfter;
}

void UnitSim::SetBlockImage(Block block, const void* bytes, size_t size) {
    std::lock_guard<std::mutex> hold(state_->lock);
    std::vector<uint8_t>& image = state_->images[block];
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    // Copies at most the image's size; longer input is cut, shorter leaves the tail unchanged.
    std::copy(from, from + std::min(size, image.size()), image.begin());
}

std::vector<uint8_t> UnitSim::BlockImage(Block block) const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->images[block];
}

void UnitSim::EraseImages() {
    std::lock_guard<std::mutex> hold(state_->lock);
    for (std::vector<uint8_t>& image : state_->images) std::fill(image.begin(), image.end(), 0xFF);
}

std::vector<Request> UnitSim::Requests() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return std::vector<Request>(state_->requests.begin(), state_->requests.end());
}

std::vector<Request> UnitSim::TakeRequests() {
    std::lock_guard<std::mutex> hold(state_->lock);
    std::vector<Request> taken(state_->requests.begin(), state_->requests.end());
    // Empties the log only; received, answered and handled keep counting.
    state_->requests.clear();
    return taken;
}

int UnitSim::AnsweredCount() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->answered;
}

int UnitSim::ReceivedCount() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->received;
}

int UnitSim::HandledCount() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->handled;
}

FirmwareState UnitSim::Firmware() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->firmware;
}

bool UnitSim::Streaming() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->streaming;
}

bool UnitSim::Unplugged() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->unplugged;
}

std::array<uint8_t, 24> UnitSim::LastFrame() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->lastFrame;
}

int UnitSim::SendRaw(const void* bytes, size_t size) {
    std::lock_guard<std::mutex> hold(state_->lock);
    State& s = *state_;
    // Fails with -1 before Start and after an unplug.
    if (!s.running || s.unplugged) return -1;
    // The wait below ends when the queue holds written more bytes than before: 10 queued and 5
    // written waits for at least 15. The lock is held throughout, so the serving thread answers
    // nothing meanwhile.
    int before = plat::PtyQueuedForDevice(&s.pty);
    int written = plat::PtyWrite(&s.pty, bytes, size, WRITE_WAIT_US);
    Clock::time_point limit = Clock::now() + RAW_DELIVERY_LIMIT;
    while (written > 0 && plat::PtyQueuedForDevice(&s.pty) < before + written && Clock::now() < limit)
        std::this_thread::sleep_for(microseconds(100));
    return written;
}

void UnitSim::ReplaceNextReply(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> hold(state_->lock);
    // Replacements queue up and are used one per reply, oldest first.
    state_->replacements.push_back(bytes);
}

void UnitSim::SetLiveFrame(const std::optional<std::array<uint8_t, 24>>& frame) {
    // One frame becomes a one-element list; nothing becomes an empty list.
    SetLiveFrames(frame ? std::vector<std::array<uint8_t, 24>>{*frame} : std::vector<std::array<uint8_t, 24>>{});
}

void UnitSim::SetLiveFrames(const std::vector<std::array<uint8_t, 24>>& frames) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->heldFrames = frames;
    // A new list always starts again from its first frame.
    state_->nextHeldFrame = 0;
}

int UnitSim::StreamFrameCount() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->streamFrames;
}

void UnitSim::Unplug() {
    State& s = *state_;
    if (!s.running) return;
    // Only sets the flag; Serve performs the unplug, and this waits at most 1 s for it, polling
    // every 500 us.
    s.unplugRequested = true;
    Clock::time_point limit = Clock::now() + std::chrono::seconds(1);
    while (!Unplugged() && Clock::now() < limit) std::this_thread::sleep_for(microseconds(500));
}

}  // namespace unitsim
