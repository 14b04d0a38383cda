// Lists handed to the chart library as props. The library also writes the
// props it is given onto its container element as attributes; as an attribute
// such a list is empty, instead of the text of every one of its thousands of
// entries ("[object Object]" per point, or a date per category).

export class UnprintedList<T> extends Array<T> {
  override toString(): string {
    return '';
  }
}
