#pragma once

// Opens and closes the SDL_mixer audio device and reports the format it runs at.
class Audio {
public:
    // Closes any open device first; true when the mixer opened with the requested format.
    static bool Open(int bufferSize, int frequency, unsigned short format, int channels);
    // Closes the device as many times as the mixer counts it open.
    static void Close();
    static bool IsOpen();

    // The open device's format; 0 while it is closed.
    static int GetFrequency();
    static unsigned short GetFormat();
    static int GetChannels();

    // Runs one mixer call. The mixer must never stop the game: anything thrown from inside the
    // call yields the fallback instead.
    template <typename Result, typename Call>
    static Result Guarded(Result fallback, Call call) {
        try {
            return call();
        } catch (...) {
            return fallback;
        }
    }
};
