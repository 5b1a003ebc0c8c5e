// The write path: every lasting change is an SQL statement handed to one
// writer thread, which executes them on sGlobal::pdb in the order they were
// requested. Requests return at once; the main thread never waits for the
// database except in drain_sql (going to the background, exit).
//
// Three ways to request, one order:
//   push_sql(text)                     the write queue
//   formatsql(sGlobal::sqlstr, ...);   the primary buffer,
//   runsql();                            handed over by runsql
//   formatsql(sGlobal::sqlstr1, ...);  the secondary buffer,
//   runsql1();                           handed over by runsql1
// runsql/runsql1 take their copy of the buffer when called, on the calling
// thread: call them directly (not as a thread body) right after formatting;
// the buffer may be formatted again at once.
#pragma once

#include <string>
#include <vector>

// Copies the statement and appends it to the queue. Any thread.
void push_sql(const char* sql);
// Appends several statements as one uninterrupted run, in order.
void push_sql_group(std::vector<std::string> statements);

// Hand over the statement now in sGlobal::sqlstr / sGlobal::sqlstr1 (an
// empty buffer hands over nothing). Return 0.
int runsql(void* unused = nullptr);
int runsql1(void* unused = nullptr);

// Formats a statement into a 256-byte statement buffer. A statement that
// does not fit (255 characters and the terminator) is refused: the buffer is
// emptied, one log line is written, and false returned, so a cut statement
// can never run as different SQL.
bool formatsql(char (&buffer)[256], const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The writer thread's body: executes requests until stopsqlthread().
void* sql_run(void* unused);
// Starts the writer thread once (later calls do nothing); returns whether it runs.
bool startsqlthread();
// Executes what is still queued, then stops the writer thread and joins it.
void stopsqlthread();

// Waits until every statement requested before the call has been executed
// (or dropped because no database is open), at most timeoutMs. Returns
// whether all were. Without a running writer it returns at once.
bool drain_sql(int timeoutMs);

// Drains the write path (unbounded), then closes sGlobal::pdb and sets it to
// null. For exit and tests.
void closedb();

// Statements executed or dropped since start, and batches run (for tests
// and benchmarks).
struct SqlWriterStats {
    unsigned long long requested = 0;
    unsigned long long finished = 0;
    unsigned long long batches = 0;
};
SqlWriterStats sqlWriterStats();
