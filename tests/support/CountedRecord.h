#pragma once
// CountedRecord<Record>: a record that counts its own destructions, so a test
// can show who frees it and that it is freed exactly once.
//
//   int deaths = 0;
//   auto* app = new CountedRecord<AppInfoData>(&deaths);

template <typename Record>
class CountedRecord : public Record {
public:
    explicit CountedRecord(int* deaths) : deaths_(deaths) {}
    ~CountedRecord() override { ++*deaths_; }

private:
    int* deaths_;
};
