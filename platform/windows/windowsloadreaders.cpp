// GetSystemTimes (or the per-processor records of NtQuerySystemInformation where it is missing)
// and GetIfTable with GetIfEntry, all looked up at run time.
#include "platform/windows/windowsloadreaders.h"

#include "platform/processorrecords.h"

#include <QString>

#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <iphlpapi.h>

namespace platform::windows {

namespace {

using GetSystemTimesFunction = BOOL(WINAPI*)(LPFILETIME idle, LPFILETIME kernel, LPFILETIME user);
using QuerySystemInformationFunction
    = LONG(WINAPI*)(ULONG infoClass, PVOID buffer, ULONG length, PULONG returned);
using GetIfTableFunction = DWORD(WINAPI*)(PMIB_IFTABLE table, PULONG size, BOOL order);
using GetIfEntryFunction = DWORD(WINAPI*)(PMIB_IFROW row);

// SystemProcessorPerformanceInformation: one record per processor.
constexpr ULONG processorPerformanceClass = 8;
// Room for the row count and one row, the table's first size.
constexpr ULONG firstTableSize = sizeof(DWORD) + sizeof(MIB_IFROW);

template <typename Function> Function entryPoint(HMODULE module, const char* name)
{
    if (!module)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

qint64 ticks(const FILETIME& time)
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

class WindowsProcessorTimes : public ProcessorTimesReader {
public:
    WindowsProcessorTimes()
    {
        getSystemTimes = entryPoint<GetSystemTimesFunction>(
            GetModuleHandleW(L"kernel32.dll"), "GetSystemTimes");
        if (getSystemTimes)
            return;
        querySystemInformation = entryPoint<QuerySystemInformationFunction>(
            GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation");
        if (!querySystemInformation)
            return;
        // Asked once: a later read into this buffer fails on a machine that gained processors.
        ULONG needed = 0;
        querySystemInformation(processorPerformanceClass, nullptr, 0, &needed);
        records.resize(needed / processorRecordSize * processorRecordSize);
    }

    ProcessorTimes read() override
    {
        if (getSystemTimes) {
            FILETIME idle {}, kernel {}, user {};
            // A failed call reads as no times at all, like a failed record query.
            if (!getSystemTimes(&idle, &kernel, &user))
                return ProcessorTimes {};
            return ProcessorTimes { ticks(idle), ticks(kernel), ticks(user) };
        }
        if (!querySystemInformation || records.empty())
            return ProcessorTimes {};
        ULONG returned = 0;
        if (querySystemInformation(
                processorPerformanceClass, records.data(), ULONG(records.size()), &returned)
            != 0)
            return ProcessorTimes {};
        return averageProcessorRecords(
            records.data(), quint32(qMin<size_t>(returned, records.size())));
    }

private:
    GetSystemTimesFunction getSystemTimes = nullptr;
    QuerySystemInformationFunction querySystemInformation = nullptr;
    std::vector<unsigned char> records;
};

// The IP helper library, from the system folder only: a file of that name beside the program or
// in the current folder must not be loaded in its place.
HMODULE ipHelperLibrary()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const QString path
        = QString::fromWCharArray(folder, int(length)) + QStringLiteral("\\iphlpapi.dll");
    return LoadLibraryW(reinterpret_cast<const wchar_t*>(path.utf16()));
}

class WindowsInterfaceTable : public InterfaceTableReader {
public:
    WindowsInterfaceTable()
    {
        HMODULE library = ipHelperLibrary();
        getIfTable = entryPoint<GetIfTableFunction>(library, "GetIfTable");
        getIfEntry = entryPoint<GetIfEntryFunction>(library, "GetIfEntry");
        if (!getIfTable || !getIfEntry)
            return;
        table.resize(firstTableSize);
        ULONG size = ULONG(table.size());
        if (getIfTable(reinterpret_cast<PMIB_IFTABLE>(table.data()), &size, FALSE)
            == ERROR_INSUFFICIENT_BUFFER)
            table.resize(size);
    }

    bool read(QVector<InterfaceCounters>& rows) override
    {
        rows.clear();
        if (!getIfTable || !getIfEntry)
            return false;
        ULONG size = ULONG(table.size());
        const DWORD status = getIfTable(reinterpret_cast<PMIB_IFTABLE>(table.data()), &size, FALSE);
        if (status == ERROR_INSUFFICIENT_BUFFER) {
            // A new interface: this sample is lost, the next one has room.
            table.resize(size);
            return false;
        }
        if (status != NO_ERROR)
            return false;
        const auto* list = reinterpret_cast<const MIB_IFTABLE*>(table.data());
        const DWORD count = qMin<DWORD>(
            list->dwNumEntries, DWORD((table.size() - sizeof(DWORD)) / sizeof(MIB_IFROW)));
        for (DWORD i = 0; i < count; ++i) {
            const MIB_IFROW& listed = list->table[i];
            MIB_IFROW entry {};
            entry.dwIndex = listed.dwIndex;
            // Without the entry the listed row's own address is the best there is.
            const MIB_IFROW& source = getIfEntry(&entry) == NO_ERROR ? entry : listed;
            InterfaceCounters row;
            row.identity = listed.dwIndex;
            row.addressLength = quint8(qMin<DWORD>(source.dwPhysAddrLen, sizeof row.address));
            for (int b = 0; b < row.addressLength; ++b)
                row.address[b] = source.bPhysAddr[b];
            row.received = listed.dwInOctets;
            row.sent = listed.dwOutOctets;
            rows.append(row);
        }
        return true;
    }

private:
    GetIfTableFunction getIfTable = nullptr;
    GetIfEntryFunction getIfEntry = nullptr;
    std::vector<unsigned char> table;
};

} // namespace

ProcessorTimesReader* processorTimesReader()
{
    static WindowsProcessorTimes reader;
    return &reader;
}

InterfaceTableReader* interfaceTableReader()
{
    static WindowsInterfaceTable reader;
    return &reader;
}

} // namespace platform::windows
