// Short ids that tie the start and end entries of one logged run together:
// up to four letters or digits from the last ':'-part of the name, then a
// three-digit counter that runs over the whole page.

export interface CorrelationCounter {
  next(name: string): string;
}

export function correlationCounter(defaultPrefix: string): CorrelationCounter {
  let counter = 0;
  return {
    next(name) {
      counter += 1;
      const lastPart = name.split(':').pop() ?? '';
      const prefix = lastPart.replace(/[^A-Za-z0-9]/g, '').toLowerCase().slice(0, 4) || defaultPrefix;
      return prefix + String(counter % 1000).padStart(3, '0');
    },
  };
}
