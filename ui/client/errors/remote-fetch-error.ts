// A runtime file that the page asked its web server for and did not get: the
// address it asked and what came back (an error status, or nothing at all
// when the network failed or the browser refused a cross-origin answer that
// carried no CORS permission). Told apart from a file that is simply absent,
// so an error screen can say which address to look at.

export interface RemoteFetchFailure {
  readonly url: string;
  /** The answer's status; null when no answer reached the page. */
  readonly status: number | null;
  readonly statusText: string;
  /** The browser's own text when no answer reached the page. */
  readonly error: string;
}

/** "GET <url> answered 404 Not Found", or the failure with its likely causes. */
export function remoteFetchFailureText(failure: RemoteFetchFailure): string {
  if (failure.status !== null) {
    return `GET ${failure.url} answered ${`${failure.status} ${failure.statusText}`.trim()}`;
  }
  const said = failure.error !== '' ? `: ${failure.error}` : '';
  return `GET ${failure.url} failed${said} (the server is unreachable, or it answered without a CORS header that lets this page read it)`;
}

export class RemoteFetchError extends Error {
  override name = 'RemoteFetchError';
  readonly failure: RemoteFetchFailure;

  constructor(what: string, failure: RemoteFetchFailure) {
    super(`${what} could not be fetched: ${remoteFetchFailureText(failure)}`);
    this.failure = failure;
  }
}
